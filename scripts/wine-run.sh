#!/usr/bin/env bash
# usage: wine-run.sh PROGRAM.exe [ARGS...]
# Runs a program of the Windows build under Wine; it is the CTest emulator that
# scripts/windows.sh configures. Under Wine, what QtTest writes to the console is lost, so a
# test program writes its log to a file that is printed when it ends. Its other output goes to
# a file too: helper processes that Wine starts on the way (the desktop window's explorer.exe)
# outlive the test and would keep CTest's pipe open until the test times out.
set -u
program=$1
shift
case "$(basename "$program")" in
  tst_*.exe)
    log=$(mktemp "${TMPDIR:-/tmp}/wine-test.XXXXXX")
    wine "$program" "$@" -o "Z:${log//\//\\},txt" >"$log.out" 2>&1 </dev/null
    status=$?
    cat "$log" "$log.out"
    rm -f "$log" "$log.out"
    exit $status
    ;;
  *) exec wine "$program" "$@" ;;
esac
