#!/usr/bin/env bash
# Checks a built Debian package without installing it: the files an install
# needs are in it, its dependencies were computed, and lintian finds no error.
# Usage: scripts/check-package.sh build-release/quorvane_<version>_amd64.deb
set -euo pipefail
deb="${1:?usage: scripts/check-package.sh PACKAGE.deb}"

# The path is all that follows the fifth column: names may hold blanks.
contents=$(dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
missing=0
for file in \
  ./usr/bin/quorvane ./usr/bin/quorvane-cli \
  ./usr/share/applications/quorvane.desktop \
  ./usr/share/icons/hicolor/scalable/apps/quorvane.svg \
  ./usr/share/icons/hicolor/48x48/apps/quorvane.png \
  ./usr/share/icons/hicolor/256x256/apps/quorvane.png \
  ./usr/share/man/man1/quorvane-cli.1.gz ./usr/share/man/man1/quorvane.1.gz \
  ./usr/share/quorvane/reports/FormFormat1.rpt \
  ./usr/share/quorvane/reports/IssueWiseComm.rpt \
  "./usr/share/quorvane/templates/Import.mdb" \
  "./usr/share/quorvane/templates/Import V2.mdb" \
  ./usr/share/doc/quorvane/copyright; do
  if ! grep -qxF "$file" <<<"$contents"; then
    echo "missing from the package: $file" >&2
    missing=1
  fi
done
# The ruler library lies in the package's own folder, where the program's run
# path points.
if ! grep -qE '^\./usr/lib/[^/]+/quorvane/libgraduon\.so' <<<"$contents"; then
  echo "missing from the package: the ruler library under /usr/lib/<arch>/quorvane" >&2
  missing=1
fi

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6printsupport6 libqt6pdf6 libqt6sql6-sqlite libpq5 fonts-dejavu-core; do
  if ! grep -q "$package" <<<"$depends"; then
    echo "the package does not depend on $package: $depends" >&2
    missing=1
  fi
done
[[ $missing -eq 0 ]] || exit 1

# Errors fail the check; warnings are shown for whoever reads the log.
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "$deb: contents, dependencies and lintian checked"
