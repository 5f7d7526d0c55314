#!/usr/bin/env bash
# Makes the CSV files of this folder with LibreOffice Calc from conti.fods, as a user of an Italian Calc saves
# them: ";" and "," between fields in UTF-8, ";" in Windows-1252, and "," between fields with an English locale
# ("." decimals). Run again only to remake them: bash genera.sh (needs soffice).
set -euo pipefail
cd "$(dirname "$0")"
profilo="$(mktemp -d)"
trap 'rm -rf "$profilo"' EXIT
converti() {  # locale, filter options (separator, quote, character set, first line), output name
    local locale="$1" opzioni="$2" nome="$3"
    rm -rf "$profilo/user" "$profilo/out"
    mkdir -p "$profilo/user" "$profilo/out"
    # The locale whose decimal mark and grouping the "General" numbers are written in.
    cat > "$profilo/user/registrymodifications.xcu" <<XCU
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>$locale</value></prop></item>
</oor:items>
XCU
    soffice --headless "-env:UserInstallation=file://$profilo" \
        --convert-to "csv:Text - txt - csv (StarCalc):$opzioni" --outdir "$profilo/out" conti.fods >/dev/null
    mv "$profilo/out/conti.csv" "$nome"
}
converti it-IT 59,34,76,1 calc_punto_e_virgola.csv
converti it-IT 44,34,76,1 calc_virgola.csv
converti it-IT 59,34,1,1 calc_1252.csv
converti en-US 44,34,76,1 calc_inglese.csv
