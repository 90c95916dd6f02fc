#!/usr/bin/env bash
# Installs the Debian packages Quorvane needs to build, test and run, when
# any is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build
  qt6-base-dev libqt6sql6-sqlite qt6-qpa-plugins
  # a PDF page as a format's scanned backdrop
  qt6-pdf-dev
  # the SQLite C library the Qt driver runs on, for bulk inserts through its handle
  libsqlite3-dev
  libgl-dev
  # an office on a server: Qt's PostgreSQL driver, and a private server for the tests
  libqt6sql6-psql postgresql
  # libpq itself, for COPY through that driver's connection
  libpq-dev
  poppler-utils fonts-dejavu-core
  # names in the Indian scripts: reports and forms fall back to these faces
  fonts-lohit-deva fonts-lohit-gujr fonts-lohit-guru fonts-lohit-beng-bengali fonts-lohit-orya
  fonts-lohit-taml fonts-lohit-telu fonts-lohit-knda fonts-lohit-mlym
  mdbtools-dev pkgconf
  # the Jet migration is tested under a German locale (decimal comma)
  locales
  # the printing tests start a CUPS scheduler of their own with a cups-pdf queue
  cups cups-client printer-driver-cups-pdf
  # the Debian package: CPack's dependencies (dpkg-shlibdeps, file), the
  # manual page made from the command's help, and the package's own check
  dpkg-dev file help2man lintian
  # scripts/format.sh: clang-format and clang-format-diff
  clang-format
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
