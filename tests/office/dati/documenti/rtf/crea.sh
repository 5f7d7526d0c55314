#!/usr/bin/env bash
# Makes the RTF files of the word processor's tests with LibreOffice Writer, from flat ODF texts written here by
# hand and converted by `soffice --convert-to`:
# - writer.rtf: a paragraph with tab stops, a 2x3 table, a PNG and a JPEG picture;
# - parti.rtf and parti.html (pictures inside it): a page header and footer, a footnote, Cyrillic text, a 3x3 table
#   whose first cell spans two rows, and an SVG picture (which Writer puts into RTF as a metafile only).
# - lettera.rtf: a letter with a tracked deletion and insertion, superscript and subscript (m², H₂O, a note's mark
#   after an amount), a link, a comment, and a Cyrillic paragraph with a run in a Western font.
# Run again only to remake them: the tests read the files checked in beside this script.
set -euo pipefail
cd "$(dirname "$0")"
lavoro="$(mktemp -d)"
trap 'rm -rf "$lavoro"' EXIT
# Pictures of one colour each, so that a test can check a pixel after decoding (JPEG within a tolerance).
convert -size 4x3 xc:'rgb(10,200,30)' "$lavoro/verde.png"
convert -size 16x8 xc:'rgb(200,40,40)' -quality 95 "$lavoro/rosso.jpg"
png="$(base64 -w0 "$lavoro/verde.png")"
jpg="$(base64 -w0 "$lavoro/rosso.jpg")"
# The opening of a flat ODF text, with the namespaces the texts below use.
apertura='<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">'
svg="$(printf '%s' '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#1e3cdc"/></svg>' | base64 -w0)"
cat > writer.fodt <<FODT
$apertura
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph">
   <style:paragraph-properties>
    <style:tab-stops>
     <style:tab-stop style:position="2cm"/>
     <style:tab-stop style:position="5.5cm"/>
    </style:tab-stops>
   </style:paragraph-properties>
  </style:style>
  <style:style style:name="T1" style:family="text">
   <style:text-properties fo:font-weight="bold"/>
  </style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:p text:style-name="P1">Voce<text:tab/>Quantità<text:tab/><text:span text:style-name="T1">Importo</text:span></text:p>
   <table:table table:name="Tabella1">
    <table:table-column table:number-columns-repeated="3"/>
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Cella 1-1</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p>Cella 1-2</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p>Cella 1-3</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Cella 2-1</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p>Cella 2-2</text:p><text:p>seconda riga</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p>Cella 2-3</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <text:p>PNG: <draw:frame draw:name="verde" text:anchor-type="as-char" svg:width="2cm" svg:height="1.5cm"><draw:image><office:binary-data>$png</office:binary-data></draw:image></draw:frame> fine</text:p>
   <text:p>JPEG: <draw:frame draw:name="rosso" text:anchor-type="as-char" svg:width="4cm" svg:height="2cm"><draw:image><office:binary-data>$jpg</office:binary-data></draw:image></draw:frame></text:p>
  </office:text>
 </office:body>
</office:document>
FODT
cat > parti.fodt <<FODT
$apertura
 <office:automatic-styles>
  <style:page-layout style:name="pm1">
   <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-left="2cm"
    fo:margin-right="2cm" fo:margin-top="2cm" fo:margin-bottom="2cm"/>
   <style:header-style/>
   <style:footer-style/>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="pm1">
   <style:header><text:p>Intestazione della ditta</text:p></style:header>
   <style:footer><text:p>Piede della pagina</text:p></style:footer>
  </style:master-page>
 </office:master-styles>
 <office:body>
  <office:text>
   <text:p>Testo con nota<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>Il testo della nota</text:p></text:note-body></text:note> e seguito.</text:p>
   <text:p>Привет, мир</text:p>
   <table:table table:name="Unita">
    <table:table-column table:number-columns-repeated="3"/>
    <table:table-row>
     <table:table-cell table:number-rows-spanned="2"><text:p>A alta</text:p></table:table-cell>
     <table:table-cell><text:p>R1C2</text:p></table:table-cell>
     <table:table-cell><text:p>R1C3</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:covered-table-cell/>
     <table:table-cell><text:p>R2C2</text:p></table:table-cell>
     <table:table-cell><text:p>R2C3</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell><text:p>R3C1</text:p></table:table-cell>
     <table:table-cell><text:p>R3C2</text:p></table:table-cell>
     <table:table-cell><text:p>R3C3</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <text:p>SVG: <draw:frame draw:name="blu" text:anchor-type="as-char" svg:width="2cm" svg:height="1cm"><draw:image><office:binary-data>$svg</office:binary-data></draw:image></draw:frame> fine</text:p>
  </office:text>
 </office:body>
</office:document>
FODT
cat > lettera.fodt <<FODT
$apertura
 <office:font-face-decls>
  <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'"/>
  <style:font-face style:name="DejaVu Sans" svg:font-family="'DejaVu Sans'"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:style style:name="T1" style:family="text"><style:text-properties style:text-position="super 58%"/></style:style>
  <style:style style:name="T2" style:family="text"><style:text-properties style:text-position="sub 58%"/></style:style>
  <style:style style:name="T3" style:family="text"><style:text-properties style:font-name="DejaVu Sans"/></style:style>
 </office:automatic-styles>
 <office:body>
  <office:text>
   <text:tracked-changes>
    <text:changed-region text:id="ct1">
     <text:deletion><office:change-info><dc:creator>Mario</dc:creator><dc:date>2024-01-01T10:00:00</dc:date></office:change-info><text:p>999,99 euro</text:p></text:deletion>
    </text:changed-region>
    <text:changed-region text:id="ct2">
     <text:insertion><office:change-info><dc:creator>Mario</dc:creator><dc:date>2024-01-01T10:00:00</dc:date></office:change-info></text:insertion>
    </text:changed-region>
   </text:tracked-changes>
   <text:p>Totale: <text:change text:change-id="ct1"/><text:change-start text:change-id="ct2"/>1.000,00 euro<text:change-end text:change-id="ct2"/> dovuti.</text:p>
   <text:p>Superficie 120 m<text:span text:style-name="T1">2</text:span>, formula H<text:span text:style-name="T2">2</text:span>O, importo 1.234,56<text:span text:style-name="T1">3</text:span> netto.</text:p>
   <text:p>Vedere <text:a xlink:type="simple" xlink:href="https://www.example.com/listino?anno=2024">il listino</text:a> aggiornato.</text:p>
   <text:p>Testo commentato<office:annotation><dc:creator>Anna</dc:creator><dc:date>2024-01-02T09:00:00</dc:date><text:p>Controllare la cifra</text:p></office:annotation> qui.</text:p>
   <text:p>Привет, <text:span text:style-name="T3">caffè</text:span> мир</text:p>
  </office:text>
 </office:body>
</office:document>
FODT
converti() {
  soffice --headless "-env:UserInstallation=file://$lavoro/profilo" --convert-to "$1" --outdir "$2" "$3" >/dev/null
}
converti rtf . writer.fodt
converti rtf . parti.fodt
converti "html:HTML (StarWriter):EmbedImages" . parti.fodt
converti rtf . lettera.fodt
