# Shared by the scripts that run models over the demo register (sourced, not run): a scratch Home,
# settings folder and ODBC file with the register of a first start, and a headless run of a model
# with one report compiler. Nothing of the user's own setup is touched.
#
#   demo_home BUILD            installs BUILD into a scratch Home, makes the register and adds the demo
#                              data; exports TILMA_HOME, TILMA_CONFIG, ODBCINI, XDG_DATA_HOME and
#                              XDG_CONFIG_HOME; the scratch folder goes when the script ends
#   demo_field "FIELD NAME"    prints the field's ID in the demo register (fails when there is none)
#   demo_run MODEL ID COMPILER runs MODEL for field ID with COMPILER (CHARTBOOK32 or WEBREPORT32) and
#                              prints the report: REPORTS/<number>.MPR, or REPORTS/<number>/INDEX.HTM

demo_home() {
    local build=$1 root
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    demo_scratch=$(mktemp -d)
    trap 'rm -rf "$demo_scratch"' EXIT
    export TILMA_HOME=$demo_scratch/home TILMA_CONFIG=$demo_scratch/config ODBCINI=$demo_scratch/odbc.ini \
        XDG_DATA_HOME=$demo_scratch/data XDG_CONFIG_HOME=$demo_scratch/xdg-config
    mkdir -p "$TILMA_HOME" "$TILMA_CONFIG"
    cmake --install "$build" --prefix "$TILMA_HOME" >/dev/null
    "$root/scripts/init-db" >/dev/null
    "$root/scripts/demo-data" >/dev/null
}

demo_field() {
    local id
    id=$(sqlite3 "$TILMA_HOME/TILMA32.db" "SELECT [ID] FROM [Fields] WHERE [NAME] = '${1//\'/\'\'}'")
    [ -n "$id" ] || { echo "the demo register has no field \"$1\"" >&2; return 1; }
    echo "$id"
}

demo_run() {
    local model=$1 field=$2 compiler=$3 number
    printf '[Defaults]\nReportCompiler=%s\n' "$compiler" >"$TILMA_CONFIG/TILMA.INI"
    "$TILMA_HOME/TILMA32" --run "$model" "$field" >&2 || return 1
    # The compiler sets Compiler back to 0 when it is done (or to its error code). A run that waits for
    # its compiler has already seen that; otherwise this waits up to a minute.
    for _ in $(seq 600); do
        grep -qi '^Compiler=1' "$TILMA_CONFIG/TILMA.INI" || break
        sleep 0.1
    done
    if ! grep -qi '^Compiler=0' "$TILMA_CONFIG/TILMA.INI"; then
        echo "$compiler did not compile the $model report of field $field" >&2
        return 1
    fi
    number=$(sqlite3 "$TILMA_HOME/TILMA32.db" \
        "SELECT printf('%08d', [ReportID]) FROM [Reports] WHERE [FieldID] = $field AND [ModelID] = '$model'")
    case $compiler in
        WEBREPORT32) echo "$TILMA_HOME/REPORTS/$number/INDEX.HTM" ;;
        *) echo "$TILMA_HOME/REPORTS/$number.MPR" ;;
    esac
}
