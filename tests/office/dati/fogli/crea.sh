#!/usr/bin/env bash
# Makes the workbooks the reader tests open: tre_fogli.fods is written here by hand, as LibreOffice Calc keeps a
# workbook in flat XML, and Calc itself converts it into tre_fogli.xlsx and tre_fogli.ods, as a Calc user saves
# them. excel_condivise.xlsx is written by crea_excel.py as Excel writes a workbook (shared formulas, "[$-410]"
# formats), and excel_1904.xlsx a workbook of the 1904 date system with ISO dates, a hidden sheet and a defined
# name, which Calc converts into excel_1904.ods; conservati.fods what Calc keeps besides values. Run it again after changing the workbook: the tests
# compare with what is written here.
set -euo pipefail
cd "$(dirname "$0")"
profilo="$(mktemp -d /tmp/profilo_soffice.XXXXXX)"
trap 'rm -rf "$profilo"' EXIT

# The opening every flat workbook here shares.
testata_fods() {
  cat <<'FODS'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
FODS
}

{ testata_fods; cat <<'FODS'
  <number:date-style style:name="N_data" number:language="it" number:country="IT">
   <number:day number:style="long"/><number:text>/</number:text>
   <number:month number:style="long"/><number:text>/</number:text>
   <number:year number:style="long"/>
  </number:date-style>
  <number:number-style style:name="N_importo" number:language="it" number:country="IT">
   <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  </number:number-style>
  <number:currency-style style:name="N_euro" number:language="it" number:country="IT">
   <number:currency-symbol number:language="it" number:country="IT">€</number:currency-symbol>
   <number:text> </number:text>
   <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
  </number:currency-style>
  <number:percentage-style style:name="N_percento" number:language="it" number:country="IT">
   <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1"/>
   <number:text>%</number:text>
  </number:percentage-style>
  <style:style style:name="ce_data" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_data"/>
  <style:style style:name="ce_importo" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_importo"/>
  <style:style style:name="ce_euro" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_euro"/>
  <style:style style:name="ce_percento" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_percento"/>
 </office:automatic-styles>
 <office:body>
  <office:spreadsheet>
   <table:table table:name="Fatture">
    <table:table-row>
     <table:table-cell table:number-columns-spanned="3" table:number-rows-spanned="1" office:value-type="string"><text:p>Fatture di marzo</text:p></table:table-cell>
     <table:covered-table-cell table:number-columns-repeated="2"/>
    </table:table-row>
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Data</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p>Importo</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p>Totale</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell table:style-name="ce_data" office:value-type="date" office:date-value="2025-03-15"><text:p>15/03/2025</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_importo" office:value-type="float" office:value="9999999999.99"><text:p>9.999.999.999,99</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_euro" table:formula="of:=[.B3]+[.B4]" office:value-type="currency" office:currency="EUR" office:value="10000001234.49"><text:p>€ 10.000.001.234,49</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell table:style-name="ce_data" office:value-type="date" office:date-value="2024-02-29"><text:p>29/02/2024</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_euro" office:value-type="currency" office:currency="EUR" office:value="1234.5"><text:p>€ 1.234,50</text:p></table:table-cell>
     <table:table-cell table:formula="of:=SUM([.B3:.B4])" office:value-type="float" office:value="10000001234.49"><text:p>10000001234,49</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <table:table table:name="Aliquote">
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Sconto</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_percento" office:value-type="percentage" office:value="0.125"><text:p>12,50%</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell table:number-columns-spanned="2" table:number-rows-spanned="2" office:value-type="string"><text:p>Nota su due righe</text:p></table:table-cell>
     <table:covered-table-cell/>
    </table:table-row>
    <table:table-row>
     <table:covered-table-cell table:number-columns-repeated="2"/>
    </table:table-row>
    <table:table-row>
     <table:table-cell table:formula="of:=[.B1]*2" office:value-type="float" office:value="0.25"><text:p>0,25</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <table:table table:name="Note e testi">
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Perché sì: «virgolette» &amp; €</text:p></table:table-cell>
    </table:table-row>
    <table:table-row table:number-rows-repeated="2"><table:table-cell/></table:table-row>
    <table:table-row>
     <table:table-cell table:number-columns-repeated="2"/>
     <table:table-cell office:value-type="float" office:value="-0.375"><text:p>-0,375</text:p></table:table-cell>
    </table:table-row>
   </table:table>
  </office:spreadsheet>
 </office:body>
</office:document>
FODS
} > tre_fogli.fods

# What a workbook keeps besides values: a hidden sheet, true/false cells, scientific, fraction and accounting
# formats; and a named range, which the sheet does not keep and names.
{ testata_fods; cat <<'FODS'
  <number:boolean-style style:name="N_vero" number:language="it" number:country="IT"><number:boolean/></number:boolean-style>
  <number:number-style style:name="N_scientifico" number:language="it" number:country="IT">
   <number:scientific-number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:min-exponent-digits="2"/>
  </number:number-style>
  <number:number-style style:name="N_frazione" number:language="it" number:country="IT">
   <number:fraction number:min-integer-digits="0" number:min-numerator-digits="1" number:min-denominator-digits="1"/>
  </number:number-style>
  <number:number-style style:name="N_quarti" number:language="it" number:country="IT">
   <number:fraction number:min-integer-digits="0" number:min-numerator-digits="1" number:min-denominator-digits="1" number:denominator-value="4"/>
  </number:number-style>
  <number:currency-style style:name="N_contabile_p" style:volatile="true" number:language="it" number:country="IT">
   <number:text> </number:text><number:fill-character> </number:fill-character>
   <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
   <number:text> </number:text>
   <number:currency-symbol number:language="it" number:country="IT">€</number:currency-symbol>
   <number:text> </number:text>
  </number:currency-style>
  <number:currency-style style:name="N_contabile" number:language="it" number:country="IT">
   <number:text>-</number:text><number:fill-character> </number:fill-character>
   <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
   <number:text> </number:text>
   <number:currency-symbol number:language="it" number:country="IT">€</number:currency-symbol>
   <number:text> </number:text>
   <style:map style:condition="value()&gt;=0" style:apply-style-name="N_contabile_p"/>
  </number:currency-style>
  <style:style style:name="ta_nascosta" style:family="table"><style:table-properties table:display="false"/></style:style>
  <style:style style:name="ce_vero" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_vero"/>
  <style:style style:name="ce_scientifico" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_scientifico"/>
  <style:style style:name="ce_frazione" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_frazione"/>
  <style:style style:name="ce_quarti" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_quarti"/>
  <style:style style:name="ce_contabile" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_contabile"/>
 </office:automatic-styles>
 <office:body>
  <office:spreadsheet>
   <table:table table:name="Conservati">
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Pagato</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_vero" office:value-type="boolean" office:boolean-value="true"><text:p>VERO</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_vero" office:value-type="boolean" office:boolean-value="false"><text:p>FALSO</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Formati</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_scientifico" office:value-type="float" office:value="12345.678"><text:p>1,23E+04</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_frazione" office:value-type="float" office:value="1.5"><text:p>1 1/2</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_quarti" office:value-type="float" office:value="2.25"><text:p>2 1/4</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_contabile" office:value-type="currency" office:currency="EUR" office:value="-1234.5"><text:p>-1.234,50 €</text:p></table:table-cell>
     <table:table-cell table:style-name="ce_contabile" office:value-type="currency" office:currency="EUR" office:value="1234.5"><text:p>1.234,50 €</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <table:table table:name="Nascosto" table:style-name="ta_nascosta">
    <table:table-row>
     <table:table-cell office:value-type="float" office:value="0.22"><text:p>0,22</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <table:named-expressions>
    <table:named-range table:name="Aliquota" table:base-cell-address="$Nascosto.$A$1" table:cell-range-address="$Nascosto.$A$1"/>
   </table:named-expressions>
  </office:spreadsheet>
 </office:body>
</office:document>
FODS
} > conservati.fods

for tipo in xlsx ods; do
  soffice -env:UserInstallation="file://$profilo" --headless --convert-to "$tipo" --outdir . tre_fogli.fods >/dev/null
  soffice -env:UserInstallation="file://$profilo" --headless --convert-to "$tipo" --outdir . conservati.fods >/dev/null
done
python3 crea_excel.py excel_condivise.xlsx
# Calc's reading of the 1904 workbook, saved as Calc saves it: its dates as dates, its formats in sections.
soffice -env:UserInstallation="file://$profilo" --headless --convert-to ods --outdir . excel_1904.xlsx >/dev/null
