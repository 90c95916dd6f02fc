#pragma once

class QComboBox;

namespace FontList {

// Empties `list` and fills it with the face name of every font family
// installed for the display, in the order the system reports them.
void fill(QComboBox *list);

} // namespace FontList
