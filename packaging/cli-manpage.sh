#!/usr/bin/env bash
# Writes the manual page of ovaft-cli from its own --help texts: the program's
# and each subcommand's, so the page names every subcommand there is.
set -euo pipefail
cli=$1 out=$2 version=$3

# Text for roff: backslashes and minus signs escaped, no line read as a request.
roff() { sed -e "s|$cli|ovaft-cli|g" -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\&&/"; }

top=$("$cli" --help)
summary=$(printf '%s\n' "$top" | head -n 1 | sed 's/^[^:]*: *//')
subcommands=$(printf '%s\n' "$top" | awk '/^Subcommands:/ {on = 1; next} on && NF {print $1}')
[ -n "$subcommands" ] || { echo "no subcommands in $cli --help" >&2; exit 1; }

{
  echo ".TH OVAFT-CLI 1 \"\" \"ovaft $version\" \"User Commands\""
  echo ".SH NAME"
  echo "ovaft-cli \\- $summary" | sed 's/\([^\\]\)-/\1\\-/g'
  echo ".SH SYNOPSIS"
  echo ".B ovaft\\-cli"
  echo "\\-\\-db \\fIFILE\\fR \\fISUBCOMMAND\\fR [\\fIOPTIONS\\fR]"
  echo ".SH DESCRIPTION"
  echo ".nf"
  printf '%s\n' "$top" | tail -n +2 | roff
  echo ".fi"
  echo ".SH SUBCOMMANDS"
  for sub in $subcommands; do
    echo ".SS $sub"
    echo ".nf"
    "$cli" "$sub" --help | roff
    echo ".fi"
  done
  echo ".SH SEE ALSO"
  echo ".BR ovaft (1)"
} > "$out.tmp"
mv "$out.tmp" "$out"
