#!/usr/bin/env bash
# Makes the CSV files of this folder with LibreOffice Calc from conti.fods, as a user of an Italian Calc saves
# them: ";" and "," between fields in UTF-8, ";" in Windows-1252, and "," between fields with an English locale
# ("." decimals); and from insiemi.fods (Western, Greek and Cyrillic letters, an amount shown with grouping) in
# the character sets Calc names by number: 65535 UTF-16 (little endian, with its byte-order mark; also with tabs
# between fields), 1 Windows-1252, 12 ISO-8859-1, 22 ISO-8859-15 (a letter the set lacks written as "?").
# Calc writes no big-endian UTF-16: calc_utf16be.csv is its UTF-16 file turned by iconv, mark included; nor
# UTF-32: calc_utf32.csv is the same file turned into UTF-32LE, whose mark starts as UTF-16LE's does.
# From italiano.fods (Italian letters, capitals too, the euro, "°", "«»"), the sets of old PCs: 4 IBM850, which
# Calc writes with the euro at 0xD5 (code page 858), and 2 Mac Roman; both hold bytes Windows-1252 lacks.
# From punteggiatura.fods (texts whose only letters beyond ASCII are a word processor's punctuation: dashes, an
# ellipsis, a bullet, curly quotes, an apostrophe), 1 Windows-1252; from sloveno.fods (Slovenian names: "č",
# "Č", "š", "Ž"), 33 Windows-1250. calc_utf32_senza_bom.csv is calc_utf32.csv without its mark.
# italiano.fods also in the Western sets of Windows and Linux: 1 Windows-1252, 12 ISO-8859-1 (the euro written as
# "?"), 22 ISO-8859-15 and 76 UTF-8; maiuscole.fods (Italian words in capitals: "CAFFÈ", "PERCHÉ") in 1
# Windows-1252; baltico.fods (Lithuanian and Latvian names: "Ąžuolas Šimkus", "Jānis Bērziņš") in 39 Windows-1257.
# calc_utf8_errato.csv is calc_utf8.csv with UTF-8's mark before it and, after its "ü", F4 90 80 80: a sequence
# past U+10FFFF, which no UTF-8 character has.
# cognomi.fods (Italian names and towns with an accent on their last letter: "Noè Rossi", "Città", "Forlì") in 1
# Windows-1252; cirillico.fods (Russian names and towns) in 34 Windows-1251 and 74 KOI8-R; greco.fods (Greek ones)
# in 35 Windows-1253; turco.fods (Turkish ones: "İstanbul", "Ayşe Yılmaz", "Doğan Güneş") in 36 Windows-1254.
# Files of few letters beyond ASCII, whose sheets this script writes itself (see `foglio`): in 1 Windows-1252, texts
# whose only such letters are "×", "÷", "²" and "½", all four in one file and each alone in one; in 34 Windows-1251
# and 74 KOI8-R, Russian in capitals ("ООО РОМАШКА"), and two words alone ("Москва", "ООО Ромашка") in 34; Greek in
# capitals ("ΤΙΜΟΛΟΓΙΟ") in 35 Windows-1253; two Turkish towns alone ("İzmir", "Şişli") in 36 Windows-1254; Hebrew
# in 37 Windows-1255; Arabic in 38 Windows-1256; a Greek name in 76 UTF-8; and in 22 ISO-8859-15 Italian with
# amounts in euro, the euro written next to the figure ("10€") and after a word ("Totale€").
# calc_1252_lungo.csv, in 1 Windows-1252: 25,000 rows of ASCII (1.1 MB) before two rows of Italian words with
# their accents ("Città", "Noè", "Forlì"), the first byte beyond ASCII past the first MB.
# Run again only to remake them: bash genera.sh (needs soffice).
set -euo pipefail
cd "$(dirname "$0")"
profilo="$(mktemp -d)"
trap 'rm -rf "$profilo"' EXIT
# A sheet of three columns: the first argument is the file, each further one a row "text|amount|text" (the
# first row three texts).
foglio() {
    local nome="$1"
    shift
    {
        printf '<?xml version="1.0" encoding="UTF-8"?>\n'
        printf '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
        printf 'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
        printf 'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" '
        printf 'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
        printf '<office:body><office:spreadsheet><table:table table:name="Foglio1">\n'
        local riga primo=1
        for riga in "$@"; do
            IFS='|' read -r a b c <<< "$riga"
            printf '<table:table-row><table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' "$a"
            if [ "$primo" = 1 ]; then
                printf '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' "$b"
            else
                printf '<table:table-cell office:value-type="float" office:value="%s"/>' "$b"
            fi
            printf '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell></table:table-row>\n' "$c"
            primo=0
        done
        printf '</table:table></office:spreadsheet></office:body></office:document>\n'
    } > "$profilo/$nome.fods"
}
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
    local origine="${4:-conti}"
    local sorgente="$origine.fods"
    [ -f "$sorgente" ] || sorgente="$profilo/$origine.fods"
    soffice --headless "-env:UserInstallation=file://$profilo" \
        --convert-to "csv:Text - txt - csv (StarCalc):$opzioni" --outdir "$profilo/out" "$sorgente" >/dev/null
    mv "$profilo/out/$origine.csv" "$nome"
}
converti it-IT 59,34,76,1 calc_punto_e_virgola.csv
converti it-IT 44,34,76,1 calc_virgola.csv
converti it-IT 59,34,1,1 calc_1252.csv
converti en-US 44,34,76,1 calc_inglese.csv
converti it-IT 59,34,65535,1 calc_utf16.csv insiemi
converti it-IT 9,34,65535,1 calc_utf16_tab.csv insiemi
converti it-IT 59,34,1,1 calc_1252_insiemi.csv insiemi
converti it-IT 59,34,12,1 calc_iso8859_1.csv insiemi
converti it-IT 59,34,22,1 calc_iso8859_15.csv insiemi
iconv -f UTF-16LE -t UTF-16BE calc_utf16.csv > calc_utf16be.csv
iconv -f UTF-16LE -t UTF-32LE calc_utf16.csv > calc_utf32.csv
converti it-IT 59,34,4,1 calc_ibm850.csv italiano
converti it-IT 59,34,2,1 calc_mac_roman.csv italiano
converti it-IT 59,34,1,1 calc_1252_punteggiatura.csv punteggiatura
converti it-IT 59,34,33,1 calc_1250.csv sloveno
tail -c +5 calc_utf32.csv > calc_utf32_senza_bom.csv
converti it-IT 59,34,1,1 calc_1252_italiano.csv italiano
converti it-IT 59,34,12,1 calc_iso8859_1_italiano.csv italiano
converti it-IT 59,34,22,1 calc_iso8859_15_italiano.csv italiano
converti it-IT 59,34,76,1 calc_utf8.csv italiano
converti it-IT 59,34,1,1 calc_1252_maiuscole.csv maiuscole
converti it-IT 59,34,39,1 calc_1257.csv baltico
{ printf '\xEF\xBB\xBF'; LC_ALL=C sed 's/\xC3\xBC/&\xF4\x90\x80\x80/' calc_utf8.csv; } > calc_utf8_errato.csv
converti it-IT 59,34,1,1 calc_1252_cognomi.csv cognomi
converti it-IT 59,34,34,1 calc_1251.csv cirillico
converti it-IT 59,34,74,1 calc_koi8r.csv cirillico
converti it-IT 59,34,35,1 calc_1253.csv greco
converti it-IT 59,34,36,1 calc_1254.csv turco
foglio segni 'Voce|Importo|Note' 'Tavolo 30 × 40|1234.56|Diviso 10 ÷ 2' 'Superficie 12 m²|-0.375|Peso ½ kg' \
    'Lastra 60 × 60|9999999999.99|Quota ½'
converti it-IT 59,34,1,1 calc_1252_segni.csv segni
foglio per 'Voce|Importo|Note' 'Tavolo 30 × 40|1234.56|Pannello' 'Foglio 21 × 29|-0.375|Lastra' 'Piano 80 × 120|9999999999.99|Nota'
converti it-IT 59,34,1,1 calc_1252_per.csv per
foglio diviso 'Voce|Importo|Note' 'Quota 10 ÷ 2|1234.56|Rata' 'Sconto 100 ÷ 4|-0.375|Parte' 'Soci 1 ÷ 3|9999999999.99|Nota'
converti it-IT 59,34,1,1 calc_1252_diviso.csv diviso
foglio quadrato 'Voce|Importo|Note' 'Superficie 12 m²|1234.56|Ufficio' 'Area 80 m²|-0.375|Magazzino' 'Box 3 m²|9999999999.99|Nota'
converti it-IT 59,34,1,1 calc_1252_quadrato.csv quadrato
foglio mezzo 'Voce|Importo|Note' 'Peso ½ kg|1234.56|Merce' 'Lavoro 1½ ore|-0.375|Ore' 'Quota ½|9999999999.99|Socio'
converti it-IT 59,34,1,1 calc_1252_mezzo.csv mezzo
foglio maiuscole_cirillico 'ООО РОМАШКА|ИТОГО|СУММА' 'ИП ИВАНОВ|1234.56|МОСКВА' 'ЗАО ВОСТОК|-0.375|КАЗАНЬ' \
    'ПОСТАВЩИК|9999999999.99|ОПЛАТА'
converti it-IT 59,34,34,1 calc_1251_maiuscole.csv maiuscole_cirillico
converti it-IT 59,34,74,1 calc_koi8r_maiuscole.csv maiuscole_cirillico
foglio maiuscole_greco 'ΤΙΜΟΛΟΓΙΟ|ΠΟΣΟ|ΦΠΑ' 'ΠΑΠΑΔΟΠΟΥΛΟΣ Α.Ε.|1234.56|ΑΘΗΝΑ' 'ΝΙΚΟΛΑΟΥ Ο.Ε.|-0.375|ΠΑΤΡΑ' \
    'ΓΕΩΡΓΙΟΥ|9999999999.99|ΘΕΣΣΑΛΟΝΙΚΗ'
converti it-IT 59,34,35,1 calc_1253_maiuscole.csv maiuscole_greco
foglio mosca 'Cliente|Importo|Sede' 'ООО Ромашка|1234.56|Москва' 'Rossi SRL|-0.375|Milano' 'Bianchi SPA|9999999999.99|Roma'
converti it-IT 59,34,34,1 calc_1251_mosca.csv mosca
foglio izmir 'Cliente|Importo|Sede' 'Ege Ltd|1234.56|İzmir' 'Rossi SRL|-0.375|Şişli' 'Bianchi SPA|9999999999.99|Roma'
converti it-IT 59,34,36,1 calc_1254_izmir.csv izmir
foglio ebraico 'Cliente|Importo|Sede' 'משה כהן|1234.56|תל אביב' 'שרה לוי|-0.375|ירושלים' 'דוד מזרחי|9999999999.99|חיפה'
converti it-IT 59,34,37,1 calc_1255.csv ebraico
foglio arabo 'Cliente|Importo|Sede' 'محمد أحمد|1234.56|الرياض' 'شركة النور|-0.375|القاهرة' 'علي حسن|9999999999.99|دبي'
converti it-IT 59,34,38,1 calc_1256.csv arabo
foglio utf8_greco 'Cliente|Importo|Sede' 'Γιώργος Παπαδόπουλος|1234.56|Αθήνα' 'Rossi SRL|-0.375|Milano' \
    'Bianchi SPA|9999999999.99|Roma'
converti it-IT 59,34,76,1 calc_utf8_greco.csv utf8_greco
foglio euro 'Voce|Importo|Note' 'Affitto 10€|1234.56|Città' 'Totale€|-0.375|più' 'Saldo € 5|9999999999.99|perché'
converti it-IT 59,34,22,1 calc_iso8859_15_euro.csv euro
lungo=()
for i in $(seq 1 25000); do lungo+=("Fornitore $i|$i.25|Consegna ordinaria"); done
foglio lungo 'Voce|Importo|Note' "${lungo[@]}" 'Caffè Noè|1234.56|Città di Castello' 'Perché così|-0.375|Forlì'
converti it-IT 59,34,1,1 calc_1252_lungo.csv lungo
