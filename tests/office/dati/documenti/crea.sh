#!/usr/bin/env bash
# Makes the word processor's test documents with LibreOffice Writer: scheda.fodt, written here by hand (a bold
# centred title, a line with a tab, a 2x3 table, a picture of 8x6 green pixels), converted to HTML with the picture
# in a file beside it (scheda.html, scheda_html_*.png), to HTML with the picture inside it
# (scheda_incorporata.html) and to .docx (scheda.docx); commenti.fodt, two paragraphs with a comment inside each
# (one before a blank, one after it), converted to HTML (commenti.html). Two pages written here by hand:
# commenti_html.html, HTML's own short comments ("<!-->", "<!--->", one closed by "--!>"), "<!--" inside a style,
# and a comment that never ends before the last line, with Writer's reading of it as text (commenti_html.txt,
# where Writer shows that line); testi_grezzi.html, "<!--" inside a title, a style and a script (Writer reads no word
# of it: its reading is not kept); attributi.html, a paragraph whose title attribute holds "a > b <!-- c" among
# eight lines of amounts, and a line numbered in Word's manner ("<![if !supportLists]>1.<![endif]> Primo"), with
# Writer's reading of it as text (attributi.txt; Writer's own HTML writes such a value with references, "&lt;!--").
# minore.html, written here by hand: a "<" before amounts and blanks ("<100,00", "<= 500,00", "<- 30,00", "a < b"),
# an end tag with attributes ("</p title=\">due\">tre"), "</ x>", "</>" and "<?x?>", then a tag whose quote never
# closes before the last lines, with Writer's reading of it as text (minore.txt, where Writer shows the tag as text
# and the lines after it). lettera.htm is a letter typed in the word processor and saved by its "Salva" as HTML,
# with Qt's mark <meta name="qrichtext">; lettera_writer.html is that file opened and saved again by Writer, which
# keeps the mark and wraps long lines of the source; lettera_writer.txt is Writer's reading of it as text.
# conti.fodt, written here by hand: a bold title, a line with a Windows path ending in a backslash, an apostrophe,
# "<", "&" and "©", a bulleted list, a 2x2 table and a total, with amounts on every line; converted by Writer to
# HTML (conti.html) and to RTF (conti.rtf, its bullets as Writer writes a list), with Writer's reading of each as
# text (conti_html.txt, conti_rtf.txt).
# elenchi.fodt, written here by hand: a numbered list nested 1-2-3-2 and back ("1.", "a.", "i.", "b.", "2."), a list
# starting at 3 after a paragraph, a bulleted one; converted by Writer to RTF (elenchi.rtf) and HTML (elenchi.html),
# with Writer's reading of it as text (elenchi.txt, each item after its label).
# numeri.fodt, written here by hand: a numbered list whose first item starts it again from 5 ("5.", "6.", a nested
# "a.", "7."), an item from 20 ("20.", "21."), then a paragraph that starts a new page; converted by Writer to HTML
# (numeri.html, the items from 5 and 20 as <li value>) and RTF (numeri.rtf, its page break as "\pagebb"), with
# Writer's reading of each as text (numeri_html.txt, numeri_rtf.txt: Writer's own RTF keeps no item's number).
# celle.fodt, written here by hand: a 3x3 table whose first and last cells span two rows, the first holding an
# empty paragraph, the last two paragraphs, its cells lined and transparent as Writer's own tables; converted by
# Writer to HTML (celle.html) and to RTF (celle.rtf).
# Run again only to remake them: bash crea.sh
set -euo pipefail
cd "$(dirname "$0")"
PROFILO="$(mktemp -d "${TMPDIR:-/tmp}/crea-documenti.XXXXXX")"
trap 'rm -rf "$PROFILO"' EXIT
cat > scheda.fodt <<'FODT'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
  xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph">
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:font-weight="bold"/>
  </style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p text:style-name="P1">Scheda cliente</text:p>
   <text:p>Nome<text:tab/>Importo<text:tab/>Scadenza</text:p>
   <table:table table:name="Tabella1">
    <table:table-column table:number-columns-repeated="3"/>
    <table:table-row>
     <table:table-cell><text:p>Cella 1-1</text:p></table:table-cell>
     <table:table-cell><text:p>Cella 1-2</text:p></table:table-cell>
     <table:table-cell><text:p>Cella 1-3</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell><text:p>Cella 2-1</text:p></table:table-cell>
     <table:table-cell><text:p>Cella 2-2</text:p></table:table-cell>
     <table:table-cell><text:p>Cella 2-3</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <text:p>Logo: <draw:frame draw:name="Logo" text:anchor-type="as-char" svg:width="0.2cm" svg:height="0.15cm"><draw:image><office:binary-data>iVBORw0KGgoAAAANSUhEUgAAAAgAAAAGCAIAAABxZ0isAAAAEUlEQVR4nGPgOiGHFTEMpAQALJktAZpx69YAAAAASUVORK5CYII=</office:binary-data></draw:image></draw:frame></text:p>
   <text:p>Fine</text:p>
  </office:text>
 </office:body>
</office:document>
FODT
converti() {
  soffice --headless "-env:UserInstallation=file://$PROFILO" --convert-to "$1" --outdir "$2" "${3:-scheda.fodt}" >/dev/null
}
cat > commenti_html.html <<'HTML'
<!DOCTYPE html>
<html>
<head>
<meta http-equiv="content-type" content="text/html; charset=utf-8">
<title>Commenti</title>
<style type="text/css">
/* <!-- */
p { margin-bottom: 0 }
</style>
</head>
<body>
<p>uno<!--> due</p>
<p>tre<!---> quattro</p>
<p>cinque<!-- nota --!> sei</p>
<p>Totale 7,00</p>
<!-- resto
<p>Ultima riga 99,00</p>
</body>
</html>
HTML
cat > testi_grezzi.html <<'HTML'
<!DOCTYPE html>
<html>
<head>
<meta http-equiv="content-type" content="text/html; charset=utf-8">
<title>Conti &amp; note <!-- bozza</title>
<style type="text/css">/* <!-- */ p { margin-bottom: 0 }</style>
<script>if (a <!--b) { a = 1; }</script>
</head>
<body>
<p>uno due</p>
<p>Totale 7,00</p>
</body>
</html>
HTML
cat > attributi.html <<'HTML'
<!DOCTYPE html>
<html>
<head>
<meta http-equiv="content-type" content="text/html; charset=utf-8">
<title>Attributi</title>
</head>
<body>
<p>Riga uno 100,00</p>
<p>Riga due 200,00</p>
<p>Riga tre 300,00</p>
<p>Riga quattro 400,00</p>
<p title="a > b <!-- c">Riga cinque 500,00</p>
<p>Riga sei 600,00</p>
<p>Riga sette 700,00</p>
<p>Riga otto 800,00</p>
<p><![if !supportLists]>1.<![endif]> Primo</p>
</body>
</html>
HTML
cat > minore.html <<'HTML'
<!DOCTYPE html>
<html>
<head>
<meta http-equiv="content-type" content="text/html; charset=utf-8">
<title>Minore</title>
</head>
<body>
<p>Riga A importo <100,00 euro</p>
<p>Riga B <= 500,00</p>
<p>Riga C <- 30,00</p>
<p>Riga D se a < b allora 230,00</p>
<p>Riga E </p title=">due">tre 40,00</p>
<p>Riga F a<b>grassetto</b> 60,00</p>
<p>Riga G </ x> 70,00</p>
<p>Riga H </> 80,00</p>
<p>Riga I <?x y?> 90,00</p>
<p title="aperto>Riga U 340,00</p>
<p>Riga V 350,00</p>
</body>
</html>
HTML
rm -f commenti_html.txt attributi.txt minore.txt lettera_writer.html lettera_writer.txt
converti "txt:Text (encoded):UTF8" . commenti_html.html
converti "txt:Text (encoded):UTF8" . attributi.html
converti "txt:Text (encoded):UTF8" . minore.html
converti "html:HTML (StarWriter)" "$PROFILO/lettera" lettera.htm
mv "$PROFILO/lettera/lettera.html" lettera_writer.html
converti "txt:Text (encoded):UTF8" . lettera_writer.html
rm -f scheda.html scheda_html_*.* scheda_incorporata.html scheda.docx
converti html .
converti "html:HTML (StarWriter):EmbedImages" "$PROFILO/incorporata"
mv "$PROFILO/incorporata/scheda.html" scheda_incorporata.html
converti docx .
cat > commenti.fodt <<'FODT'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:dc="http://purl.org/dc/elements/1.1/"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body>
  <office:text>
   <text:p>uno<office:annotation><dc:creator>Mario</dc:creator><text:p>nota</text:p></office:annotation> due</text:p>
   <text:p>Fattura <office:annotation><dc:creator>Mario</dc:creator><text:p>da controllare</text:p></office:annotation>n. 12 del mese</text:p>
  </office:text>
 </office:body>
</office:document>
FODT
rm -f commenti.html
converti html . commenti.fodt
cat > conti.fodt <<'FODT'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph">
   <style:text-properties fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="T1" style:family="text">
   <style:text-properties fo:font-style="italic"/>
  </style:style>
  <text:list-style style:name="L1">
   <text:list-level-style-bullet text:level="1" text:bullet-char="•">
    <style:list-level-properties text:space-before="0.6cm" text:min-label-width="0.6cm"/>
   </text:list-level-style-bullet>
  </text:list-style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p text:style-name="P1">Conti dell'anno 2024</text:p>
   <text:p>Archivio C:\Fatture\ dell'ufficio, <text:span text:style-name="T1">sconto</text:span> &lt;100 &amp; © 2024 91,00</text:p>
   <text:list text:style-name="L1">
    <text:list-item><text:p>Affitto dell'anno 1.200,00</text:p></text:list-item>
    <text:list-item><text:p>Luce "ufficio" 85,50</text:p></text:list-item>
   </text:list>
   <table:table table:name="Tabella1">
    <table:table-column table:number-columns-repeated="2"/>
    <table:table-row>
     <table:table-cell><text:p>Riga B</text:p></table:table-cell>
     <table:table-cell><text:p>92,00</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell><text:p>Riga C</text:p></table:table-cell>
     <table:table-cell><text:p>93,00</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <text:p>Totale <text:span text:style-name="T1">dell'anno</text:span> 1.470,50</text:p>
  </office:text>
 </office:body>
</office:document>
FODT
rm -f conti.html conti.rtf conti_html.txt conti_rtf.txt
converti html . conti.fodt
converti rtf . conti.fodt
converti "txt:Text (encoded):UTF8" "$PROFILO/conti_html" conti.html
mv "$PROFILO/conti_html/conti.txt" conti_html.txt
converti "txt:Text (encoded):UTF8" "$PROFILO/conti_rtf" conti.rtf
mv "$PROFILO/conti_rtf/conti.txt" conti_rtf.txt
cat > elenchi.fodt <<'FODT'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <text:list-style style:name="L1">
   <text:list-level-style-number text:level="1" style:num-suffix="." style:num-format="1"/>
   <text:list-level-style-number text:level="2" style:num-suffix="." style:num-format="a"/>
   <text:list-level-style-number text:level="3" style:num-suffix="." style:num-format="i"/>
  </text:list-style>
  <text:list-style style:name="L2">
   <text:list-level-style-number text:level="1" style:num-suffix="." style:num-format="1" text:start-value="3"/>
  </text:list-style>
  <text:list-style style:name="L3">
   <text:list-level-style-bullet text:level="1" text:bullet-char="•"/>
  </text:list-style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p>Spese dell'anno</text:p>
   <text:list text:style-name="L1">
    <text:list-item><text:p>Voce uno 100,00</text:p>
     <text:list>
      <text:list-item><text:p>Dettaglio 60,00</text:p>
       <text:list><text:list-item><text:p>Sotto 10,00</text:p></text:list-item></text:list>
      </text:list-item>
      <text:list-item><text:p>Altro 40,00</text:p></text:list-item>
     </text:list>
    </text:list-item>
    <text:list-item><text:p>Voce due 200,00</text:p></text:list-item>
   </text:list>
   <text:p>Seguono</text:p>
   <text:list text:style-name="L2">
    <text:list-item><text:p>Terza 300,00</text:p></text:list-item>
    <text:list-item><text:p>Quarta 400,00</text:p></text:list-item>
   </text:list>
   <text:list text:style-name="L3">
    <text:list-item><text:p>Luce 85,50</text:p></text:list-item>
   </text:list>
   <text:p>Totale 1.085,50</text:p>
  </office:text>
 </office:body>
</office:document>
FODT
rm -f elenchi.rtf elenchi.html elenchi.txt
converti rtf . elenchi.fodt
converti html . elenchi.fodt
converti "txt:Text (encoded):UTF8" . elenchi.fodt
cat > celle.fodt <<'FODT'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="Tabella1" style:family="table">
   <style:table-properties fo:background-color="transparent"/>
  </style:style>
  <style:style style:name="Tabella1.A1" style:family="table-cell">
   <style:table-cell-properties fo:background-color="transparent" fo:padding="0.1cm" fo:border="0.5pt solid #000000"/>
  </style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p>Spese 2024</text:p>
   <table:table table:name="Tabella1" table:style-name="Tabella1">
    <table:table-column table:number-columns-repeated="3"/>
    <table:table-row>
     <table:table-cell table:style-name="Tabella1.A1" table:number-rows-spanned="2"><text:p/></table:table-cell>
     <table:table-cell table:style-name="Tabella1.A1"><text:p>due</text:p></table:table-cell>
     <table:table-cell table:style-name="Tabella1.A1" table:number-rows-spanned="2"><text:p>Affitto</text:p><text:p>1.200,00</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:covered-table-cell/>
     <table:table-cell table:style-name="Tabella1.A1"><text:p>tre</text:p></table:table-cell>
     <table:covered-table-cell/>
    </table:table-row>
    <table:table-row>
     <table:table-cell table:style-name="Tabella1.A1"><text:p>Luce</text:p></table:table-cell>
     <table:table-cell table:style-name="Tabella1.A1"><text:p>85,50</text:p></table:table-cell>
     <table:table-cell table:style-name="Tabella1.A1"><text:p>93,00</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <text:p>Totale 1.378,50</text:p>
  </office:text>
 </office:body>
</office:document>
FODT
rm -f celle.html celle.rtf
converti html . celle.fodt
converti rtf . celle.fodt
cat > numeri.fodt <<'FODT'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph">
   <style:paragraph-properties fo:break-before="page"/>
  </style:style>
  <text:list-style style:name="L1">
   <text:list-level-style-number text:level="1" style:num-suffix="." style:num-format="1"/>
   <text:list-level-style-number text:level="2" style:num-suffix="." style:num-format="a"/>
  </text:list-style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p>Fatture da incassare</text:p>
   <text:list text:style-name="L1">
    <text:list-item text:start-value="5"><text:p>Cinque 500,00</text:p></text:list-item>
    <text:list-item><text:p>Sei 600,00</text:p>
     <text:list><text:list-item><text:p>Acconto 100,00</text:p></text:list-item></text:list>
    </text:list-item>
    <text:list-item><text:p>Sette 700,00</text:p></text:list-item>
    <text:list-item text:start-value="20"><text:p>Venti 2.000,00</text:p></text:list-item>
    <text:list-item><text:p>Ventuno 2.100,00</text:p></text:list-item>
   </text:list>
   <text:p text:style-name="P1">Totale 5.900,00</text:p>
  </office:text>
 </office:body>
</office:document>
FODT
rm -f numeri.html numeri.rtf numeri_html.txt numeri_rtf.txt
converti html . numeri.fodt
converti rtf . numeri.fodt
converti "txt:Text (encoded):UTF8" "$PROFILO/numeri_html" numeri.html
mv "$PROFILO/numeri_html/numeri.txt" numeri_html.txt
converti "txt:Text (encoded):UTF8" "$PROFILO/numeri_rtf" numeri.rtf
mv "$PROFILO/numeri_rtf/numeri.txt" numeri_rtf.txt
ls -l celle.html celle.rtf scheda.html scheda_html_* scheda_incorporata.html scheda.docx commenti.html commenti_html.txt attributi.txt \
  minore.txt lettera_writer.html lettera_writer.txt conti.html conti_html.txt conti.rtf conti_rtf.txt \
  elenchi.rtf elenchi.html elenchi.txt numeri.html numeri.rtf numeri_html.txt numeri_rtf.txt
