#!/usr/bin/env bash
# Usage: host_pipe_test.sh ENGINE PROBE, both built for Windows, in the Wine that scripts/with-wine has set up.
# A front end on Linux hands the Windows build a pipe of the host as its standard input. Wine calls that a pipe but
# cannot peek into it, unlike the pipes that Windows programs make, which are all that the other tests have. Each
# dialogue below runs its program with such a pipe, kept open as a front end keeps it.
set -euo pipefail

declare -A programs=([engine]=$(realpath "$1") [probe]=$(realpath "$2"))
readonly patience=20 # seconds: what the fault keeps back never comes, however long one waits
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# The first line of a dialogue is the program and its arguments; then, one a line:
#   > LINE    is sent
#   < TEXT    must come after what the last step awaited, within the patience
#   << TEXT   must come right after it
#   end CODE  closes the input; the program must then end, with that exit code
# Lines and texts take the escapes of printf, such as \r and \t.
dialogues=(
  # A timed think looks at the input, and a pipe that holds nothing must not keep it reading.
  'engine xboard
> new
> st 1
> go
< move
> ping 1
< pong 1
end 0'
  # Lines that come during a think are seen while it runs: the first after a line of its analysis.
  'engine xboard
> new
> post
> st 100
> go
< \t
> .
< stat01:
> ?
< move
> ping 2
< pong 2
end 0'
  # The test says that input waits only when it does; the bytes arrive once and unchanged, and the end as the end.
  'probe
< (idle)
> more than a buffer\r\n\x1A
<< more than a buffer\r\n\x1A\n(idle)
end 0'
)

failures=0

# The output so far, with its last line end.
Transcript() {
  local text
  text=$(cat "$home/output" && echo .)
  printf '%s' "${text%.}"
}

Fail() {
  printf 'FAILED: %s\n---- in the dialogue\n%s\n---- the program printed\n' "$1" "$dialogue"
  Transcript | cat -A
  printf '\n---- and on its error output\n'
  cat "$home/errors"
  ((++failures))
}

IsRunning() { kill -0 "$1" 2>/dev/null; }

# Runs the dialogue and stops at its first failure.
Converse() {
  local program arguments step text rest before code seen=0 tick running
  read -r program arguments <<<"${dialogue%%$'\n'*}"
  # shellcheck disable=SC2086 # the arguments are words
  exec {input}> >(cd "$home" && exec wine "${programs[$program]}" $arguments >output 2>errors)
  local -r process=$!
  while IFS= read -r step; do
    case $step in
      '> '*) printf '%b\n' "${step#> }" >&"$input" ;;
      '<'*)
        text=$(printf '%b.' "${step#*< }") && text=${text%.}
        for ((tick = 0; ; ++tick)); do
          IsRunning "$process" && running=1 || running=0 # before the look, which then sees its last words
          rest=$(Transcript) && rest=${rest:seen}
          [[ $rest == *"$text"* ]] && break
          ((running)) || { Fail "it ended before \"${step#*< }\"" && break 2; }
          ((tick < patience * 10)) || { Fail "no \"${step#*< }\" within $patience s" && break 2; }
          sleep 0.1
        done
        before=${rest%%"$text"*}
        [[ $step != '<< '* || -z $before ]] || { Fail "\"$before\" came before \"${step#<< }\"" && break; }
        ((seen += ${#before} + ${#text}))
        ;;
      'end '*)
        exec {input}>&-
        tick=0
        while IsRunning "$process" && ((tick++ < patience * 10)); do sleep 0.1; done
        ! IsRunning "$process" || { Fail "it did not end within $patience s of the end of its input" && break; }
        code=0 && wait "$process" || code=$?
        ((code == ${step#end })) || Fail "it ended with exit code $code"
        ;;
    esac
  done <<<"${dialogue#*$'\n'}"
  exec {input}>&-
  kill "$process" 2>/dev/null || true
  wait "$process" 2>/dev/null || true
}

for dialogue in "${dialogues[@]}"; do Converse; done
((failures == 0))
