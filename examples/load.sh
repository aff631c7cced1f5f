#!/bin/sh
# Loads the sample company into a database: examples/load.sh PATH/TO/DATABASE.mdb
# The database is created when it does not exist yet. Uses $OVAFT_CLI, or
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

[ -e "$db" ] || "$cli" --db "$db" init
# Employer and employee numbers are handed out in file order, and the
# employee and pay files refer to them: load into a database of its own.
"$cli" --db "$db" import employers "$here/employers.csv"
"$cli" --db "$db" import employees "$here/employees.csv"
"$cli" --db "$db" import pay "$here/pay.csv"
