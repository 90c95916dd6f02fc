#pragma once

#include <QLineEdit>

// A date box of the client screen: "dd/MM/yyyy" typed into the mask
// "##/##/####", so an empty box shows "__/__/____". Typing overwrites the
// digit under the cursor; with `overwriteMarker` set the box also keeps that
// digit selected after every key, so the user sees what the next key replaces.
class MaskedDateBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit MaskedDateBox(QWidget *parent = nullptr);

    void setOverwriteMarker(bool on) { m_overwriteMarker = on; }

    // The box as it shows, prompts included: "__/__/____" when empty.
    QString maskedText() const { return displayText(); }
    // Shows a "dd/MM/yyyy" text, or the empty mask for an empty text.
    void setMaskedText(const QString &text);
    void clearToMask();
    bool isEmptyMask() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_overwriteMarker = false;
};
