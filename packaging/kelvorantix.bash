# Bash completion for kelvorantix-demo and kelvorantix-fx. The options, effect names and key
# names come from the programs themselves (--help, --list), so they cannot fall behind them.

_kelvorantix_words() {
  local program=$1 what=$2
  case $what in
    options) "$program" --help 2>/dev/null | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u ;;
    effects) "$program" --list 2>/dev/null | awk '{ print $1 }' ;;
    keys)
      "$program" --help 2>/dev/null |
        sed -n '/^Key names for --keys:/,/printable character/p' |
        sed -e 's/^Key names for --keys://' -e 's/, or one printable character.*//' |
        tr ' ' '\n' | sed -e '/^$/d' -e '/^to$/d' -e 's/^F1$/F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11/' |
        tr ' ' '\n'
      ;;
  esac
}

_kelvorantix() {
  local program=$1 current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}
  local words=""
  case $previous in
    --frontend) words="auto window terminal headless" ;;
    --scene) words=$(seq 1 19) ;;
    --speed) words="xt at 386 max" ;;
    --dump-aspect) words="display native" ;;
    --dump-blink) words="live on off" ;;
    --color) words="auto always never" ;;
    --columns) words="40 80" ;;
    --rows) words="25 43" ;;
    --fore | --back)
      words="black blue green cyan red magenta brown lightgray darkgray lightblue lightgreen
             lightcyan lightred lightmagenta yellow white"
      ;;
    --keys) words=$(_kelvorantix_words "$program" keys) ;;
    --record | --trace | --font8 | --font14 | --dump)
      COMPREPLY=($(compgen -f -- "$current"))
      return
      ;;
  esac
  if [[ -z $words ]]; then
    if [[ $current == -* ]]; then
      words=$(_kelvorantix_words "$program" options)
    elif [[ ${COMP_WORDS[0]##*/} == kelvorantix-fx ]]; then
      local i
      for ((i = 1; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} != -* && ${COMP_WORDS[i-1]} != --* ]] && return  # the effect is given
      done
      words=$(_kelvorantix_words "$program" effects)
    fi
  fi
  COMPREPLY=($(compgen -W "$words" -- "$current"))
}

_kelvorantix_demo() { _kelvorantix "${COMP_WORDS[0]}"; }
_kelvorantix_fx() { _kelvorantix "${COMP_WORDS[0]}"; }
complete -F _kelvorantix_demo kelvorantix-demo
complete -F _kelvorantix_fx kelvorantix-fx
