#!/bin/sh
# Loads the sample company into a database: examples/load.sh PATH/TO/DATABASE.mdb
# A database file is created when it does not exist yet (a server database
# is made beforehand with `ovaft-cli --db URL init`). Uses $OVAFT_CLI, or
# ovaft-cli from the PATH, or the one in the build folder beside this one.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 DATABASE" >&2
    exit 2
fi
db=$1
here=$(cd "$(dirname "$0")" && pwd)

cli=${OVAFT_CLI:-}
if [ -z "$cli" ]; then
    if command -v ovaft-cli >/dev/null 2>&1; then
        cli=ovaft-cli
    elif [ -x "$here/../build/src/app/cli/ovaft-cli" ]; then
        cli=$here/../build/src/app/cli/ovaft-cli
    else
        echo "$0: ovaft-cli not found; build it or set OVAFT_CLI to its path" >&2
        exit 1
    fi
fi

# A server's database is made with `ovaft-cli --db URL init` beforehand.
case $db in
postgresql://* | postgres://*) ;;
*) [ -e "$db" ] || "$cli" --db "$db" init ;;
esac
# Employer and employee numbers are handed out in file order, and the
# employee and pay files refer to them as 1-3 and 1-12: a database that has
# already given out numbers would get the sample's employees under the wrong
# employers, so only a database that has given out none is loaded.
ids=$("$cli" --db "$db" export NextID)
given=$(printf '%s\n' "$ids" | sed -n 2p | cut -d, -f1,2)
if [ "$given" != "0,0" ]; then
    echo "$0: $db has already given out employer and employee numbers (NextRNO,NextENo = $given);" \
         "load the sample into an empty database" >&2
    exit 1
fi
"$cli" --db "$db" import employers "$here/employers.csv"
"$cli" --db "$db" import employees "$here/employees.csv"
"$cli" --db "$db" import pay "$here/pay.csv"
