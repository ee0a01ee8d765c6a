# Command-line handling shared by the scripts of tools/ (sourced). The usage
# of a script is its header comment (the lines after "#!" up to the first
# line that is not a comment).
#
#   script_args MAX "$@"      --help or -h: the usage on standard output, exit 0;
#                             an unknown option (a word of two or more characters
#                             starting with '-') or more than MAX words (MAX -1:
#                             any number): a message and the usage on standard
#                             error, exit 2
#   script_ctest_args "$@"    the same for a script that hands its words to
#                             ctest: an option must be one of ctest's own
#   script_refuse TEXT        the message and the usage on standard error, exit 2

script_usage() {
    awk 'NR == 1 { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$0"
}

script_refuse() {
    echo "$(basename "$0"): $1" >&2
    script_usage >&2
    exit 2
}

script_args() {
    local max=$1 word
    shift
    for word in "$@"; do
        case $word in
            -h|--help) script_usage; exit 0 ;;
        esac
    done
    for word in "$@"; do
        case $word in
            -?*) script_refuse "unknown option $word" ;;
        esac
    done
    ((max < 0 || $# <= max)) || script_refuse "too many arguments"
}

# ctest's options as "NAME 1" (takes the next word as its value) or "NAME 0",
# read from its help: the option column ends at the 31st character.
script_ctest_options() {
    ctest --help | awk '
        /^  -/ {
            line = substr($0, 3)
            if (length(line) > 30 && substr(line, 30, 1) == "=") line = substr(line, 1, 29)
            n = split(line, pieces, ",")
            for (i = 1; i <= n; i++) {
                piece = pieces[i]
                sub(/^ +/, "", piece); sub(/ +$/, "", piece)
                if (piece !~ /^-/) continue
                name = piece; sub(/[ =[].*$/, "", name)
                print name, (index(piece, " ") > 0 ? 1 : 0)
            }
        }'
}

script_ctest_args() {
    local word name skip=0
    local -A takes=()
    for word in "$@"; do
        case $word in
            -h|--help) script_usage; exit 0 ;;
        esac
    done
    while read -r name word; do
        takes[$name]=$((${takes[$name]:-0} | word))
    done < <(script_ctest_options)
    for word in "$@"; do
        if ((skip)); then
            skip=0
            continue
        fi
        case $word in
            --*=*) name=${word%%=*} ;;
            -?*) name=$word ;;
            *) continue ;;
        esac
        if [[ -n ${takes[$name]:-} ]]; then
            [[ $word == *=* ]] || skip=${takes[$name]}
        elif [[ $word == -[A-Za-z]?* && ${takes[${word:0:2}]:-} == 1 ]]; then
            :   # a short option with its value attached (-j4, -RIni)
        else
            script_refuse "unknown option $word"
        fi
    done
}
