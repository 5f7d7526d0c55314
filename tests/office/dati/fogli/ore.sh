#!/usr/bin/env bash
# Makes the workbooks of elapsed times and text sections the reader tests open, as LibreOffice Calc 7.4 saves
# them: ore.fods is a timesheet written here by hand in Calc's flat XML (twenty days, totals over a day under
# "[HH]:MM", "[H]:MM:SS", "[MM]:SS" and "hh:mm", a negative balance), which Calc converts into ore.ods and
# ore.xlsx; durate.fods holds times of an Excel file (serials a hair under a whole hour, under "hh:mm:ss"),
# which Calc itself saves as durate.ods with its odd durations ("PT1081444H0-1M59.999999162S"); formati.fods
# a percentage with a trailing "," and texts under text sections, which Calc converts into formati.ods and
# formati.xlsx, and formati_excel.xlsx is that workbook with the "0.0%," Excel writes where Calc writes
# "0.0%\,". The *_calc.csv files are what Calc shows of the first sheet in an Italian locale. Run it again
# after changing a workbook.
set -euo pipefail
cd "$(dirname "$0")"
. ./fods.sh

# A time style: its name, whether its largest unit runs past a day or an hour (truncate-on-overflow false),
# and its units.
stile_ore() {
  local nome="$1" oltre="$2"; shift 2
  printf '  <number:time-style style:name="%s"%s>' "$nome" \
    "$([ "$oltre" = si ] && echo ' number:truncate-on-overflow="false"')"
  local primo=1
  for u in "$@"; do
    [ $primo = 1 ] || printf '<number:text>:</number:text>'
    printf '<number:%s number:style="long"/>' "$u"
    primo=0
  done
  printf '</number:time-style>\n'
  printf '  <style:style style:name="ce_%s" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="%s"/>\n' "$nome" "$nome"
}

{ testata_fods
  stile_ore HHMM si hours minutes
  stile_ore HMMSS si hours minutes seconds
  stile_ore MMSS si minutes seconds
  stile_ore hhmm no hours minutes
  inizio_tabella Ore
  cat <<'FODS'
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Giorno</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p>Ore</text:p></table:table-cell>
    </table:table-row>
FODS
  for g in $(seq 1 20); do
    ore=PT9H00M00S
    [ "$g" = 7 ] || [ "$g" = 14 ] && ore=PT9H15M00S
    cat <<FODS
    <table:table-row>
     <table:table-cell office:value-type="float" office:value="$g"><text:p>$g</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_HHMM" office:value-type="time" office:time-value="$ore"/>
    </table:table-row>
FODS
  done
  cat <<'FODS'
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Totale</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_HHMM" table:formula="of:=SUM([.B2:.B21])" office:value-type="time" office:time-value="PT180H30M00S"/>
     <table:table-cell table:style-name="ce_HMMSS" table:formula="of:=[.B22]" office:value-type="time" office:time-value="PT180H30M00S"/>
     <table:table-cell table:style-name="ce_MMSS" table:formula="of:=[.B22]" office:value-type="time" office:time-value="PT180H30M00S"/>
     <table:table-cell table:style-name="ce_hhmm" table:formula="of:=[.B22]" office:value-type="time" office:time-value="PT180H30M00S"/>
    </table:table-row>
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Saldo</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_HHMM" table:formula="of:=[.B22]-200/24" office:value-type="time" office:time-value="-PT19H30M00S"/>
    </table:table-row>
FODS
  fine_fods
} > ore.fods

# Serials of an Excel file's times: a whole four hours past a date, one and two steps of a double under it,
# and one minute.
{ testata_fods
  stile_ore hhmmss no hours minutes seconds
  inizio_tabella Durate
  cat <<'FODS'
    <table:table-row>
     <table:table-cell table:style-name="ce_hhmmss" office:value-type="float" office:value="45060.166666666664"/>
     <table:table-cell table:style-name="ce_hhmmss" office:value-type="float" office:value="45060.16666666666"/>
     <table:table-cell table:style-name="ce_hhmmss" office:value-type="float" office:value="45060.16666666665"/>
     <table:table-cell table:style-name="ce_hhmmss" office:value-type="float" office:value="0.000694444444444444"/>
    </table:table-row>
FODS
  fine_fods
} > durate.fods

{ testata_fods; cat <<'FODS'
  <number:percentage-style style:name="N_percento">
   <number:number number:decimal-places="1" number:min-decimal-places="1" number:min-integer-digits="1"/>
   <number:text>%,</number:text>
  </number:percentage-style>
  <number:text-style style:name="N_testo"><number:text>testo </number:text><number:text-content/></number:text-style>
  <number:number-style style:name="N_positivo">
   <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1"/>
  </number:number-style>
  <number:number-style style:name="N_negativo">
   <number:text>-</number:text>
   <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1"/>
  </number:number-style>
  <number:number-style style:name="N_zero"><number:text>zero</number:text></number:number-style>
  <number:text-style style:name="N_sezioni">
   <number:text>nota: </number:text><number:text-content/><number:text>!</number:text>
   <style:map style:condition="value()&gt;0" style:apply-style-name="N_positivo"/>
   <style:map style:condition="value()&lt;0" style:apply-style-name="N_negativo"/>
   <style:map style:condition="value()=0" style:apply-style-name="N_zero"/>
  </number:text-style>
  <style:style style:name="ce_percento" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_percento"/>
  <style:style style:name="ce_testo" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_testo"/>
  <style:style style:name="ce_sezioni" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_sezioni"/>
FODS
  inizio_tabella Formati
  cat <<'FODS'
    <table:table-row>
     <table:table-cell table:style-name="ce_percento" office:value-type="percentage" office:value="0.125"/>
     <table:table-cell table:style-name="ce_testo" office:value-type="string"><text:p>libero</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_sezioni" office:value-type="string"><text:p>ciao</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_sezioni" office:value-type="float" office:value="-3"/>
     <table:table-cell table:style-name="ce_sezioni" office:value-type="float" office:value="0"/>
     <table:table-cell table:style-name="ce_sezioni" office:value-type="float" office:value="2.5"/>
    </table:table-row>
FODS
  fine_fods
} > formati.fods

converti() {  # converti TIPO FILE [DIR]
  LC_ALL=it_IT.UTF-8 soffice -env:UserInstallation="file://$profilo" --headless --convert-to "$1" \
    --outdir "${3:-.}" "$2" >/dev/null
}
for tipo in ods xlsx; do converti "$tipo" ore.fods; done
converti ods durate.fods
for tipo in ods xlsx; do converti "$tipo" formati.fods; done
python3 - <<'PY'
import zipfile
with zipfile.ZipFile("formati.xlsx") as d, zipfile.ZipFile("formati_excel.xlsx", "w", zipfile.ZIP_DEFLATED) as e:
    for m in d.infolist():
        dati = d.read(m.filename)
        if m.filename == "xl/styles.xml":
            assert b'formatCode="0.0%\\,"' in dati
            dati = dati.replace(b'formatCode="0.0%\\,"', b'formatCode="0.0%,"')
        e.writestr(m, dati)
PY
for f in ore.xlsx formati_excel.xlsx; do
  converti "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true,false,false,1" "$f" "$profilo/csv"
  cp "$profilo/csv/${f%.xlsx}"-*.csv "${f%.xlsx}_calc.csv"
done
