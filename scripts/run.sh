#!/usr/bin/env bash
# Builds the program and starts it in its working folder (work/ beside the
# sources, or the folder given as the first argument). The delivered empty
# database is put there when the folder has none.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${OVAFT_BUILD_DIR:-$here/build}
workdir=${1:-$here/work}
"$here/scripts/build.sh"
mkdir -p "$workdir"
if [ ! -e "$workdir/ROVUZEDI1.mdb" ]; then
  cp "$build/ROVUZEDI1.mdb" "$workdir/ROVUZEDI1.mdb"
  echo "Put the delivered empty database in $workdir"
fi
cd "$workdir"
exec "$build/bin/ovaft"
