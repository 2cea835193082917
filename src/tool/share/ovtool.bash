# bash completion for ovtool
_ovtool()
{
    local cur prev words cword
    _init_completion || return
    local commands="locations find reminders export import report labels backup check"
    local i command=""
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --db) ((i++)) ;;
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done
    case $prev in
        --db|--pdf) _filedir; return ;;
        --location|--until|--subtitle) return ;;
    esac
    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "--db --password-stdin --help --version $commands" -- "$cur"))
        return
    fi
    case $command in
        locations) COMPREPLY=($(compgen -W "--json --help" -- "$cur")) ;;
        find|reminders) COMPREPLY=($(compgen -W "--location --until --csv --json --help" -- "$cur")) ;;
        export|import) [[ $cur == -* ]] && COMPREPLY=($(compgen -W "--location --help" -- "$cur")) || _filedir ;;
        report)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--pdf --location --subtitle --help" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "items index retention categories locations transfers" -- "$cur"))
            fi ;;
        labels) COMPREPLY=($(compgen -W "--location --stock --pdf --from --to --start --fields --help" -- "$cur")) ;;
        backup) [[ $cur == -* ]] && COMPREPLY=($(compgen -W "--help" -- "$cur")) || _filedir ovd ;;
        check) COMPREPLY=($(compgen -W "--help" -- "$cur")) ;;
    esac
} &&
    complete -F _ovtool ovtool
