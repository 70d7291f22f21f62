#!/usr/bin/env bash
# Installs those of the given Debian packages that are not installed yet,
# through apt-get as root or with sudo; does nothing when all are there.
# Elsewhere than on Debian, or without root or sudo, it says what to install
# and leaves it to the caller's build to fail or skip.
#   bash cmake/install-debian-packages.sh g++ cmake make
set -euo pipefail
if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "not a Debian system: install the equivalents of $* yourself"
  exit 0
fi
missing=()
for package in "$@"; do
  dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q ' installed$' ||
    missing+=("$package")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi
asRoot=()
if ((EUID != 0)); then
  if ! command -v sudo >/dev/null; then
    echo "missing Debian packages, and no sudo to install them; as root run:"
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    exit 0
  fi
  asRoot=(sudo)
fi
echo "installing the missing Debian packages: ${missing[*]}"
# Another package manager at work (unattended-upgrades after boot, a
# second apt) holds the locks of the package lists and of dpkg: the update
# and the install wait up to 10 minutes for them rather than fail at once.
echo "(while another package manager holds the locks of the package lists or of dpkg, this waits up to 10 minutes for them)"
# Lists fetched within the hour (by CI, say) are fresh enough.
if ! find /var/lib/apt/lists -maxdepth 1 -name '*_Packages*' -mmin -60 2>/dev/null | grep -q .; then
  bash "$(dirname "$0")/apt-get-update.sh" "${asRoot[@]}"
fi
"${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}" </dev/null
