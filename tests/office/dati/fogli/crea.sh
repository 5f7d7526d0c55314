#!/usr/bin/env bash
# Makes the workbooks the reader tests open: tre_fogli.fods is written here by hand, as LibreOffice Calc keeps a
# workbook in flat XML, and Calc itself converts it into tre_fogli.xlsx and tre_fogli.ods, as a Calc user saves
# them. excel_condivise.xlsx is written by crea_excel.py as Excel writes a workbook (shared formulas, "[$-410]"
# formats), and excel_1904.xlsx a workbook of the 1904 date system with ISO dates, a hidden sheet and a defined
# name, which Calc converts into excel_1904.ods; conservati.fods what Calc keeps besides values; elementi.fods
# numbers shown in thousands and millions, hyperlinks, a protected sheet, a validation list, a conditional format,
# a filter and a chart; excel_contabili.xlsx the currency formats by number and a sheet with a password. Run it again after changing the workbook: the tests
# compare with what is written here.
set -euo pipefail
cd "$(dirname "$0")"
. ./fods.sh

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

# The workbook of what a sheet holds besides values and formats, as Calc keeps it: numbers shown in thousands
# and millions, hyperlinks, a protected sheet, a validation list, a conditional format, a filter and a chart.
cat > elementi.fods <<'FODS'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:chart="urn:oasis:names:tc:opendocument:xmlns:chart:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:styles>
  <style:style style:name="Evidenza" style:family="table-cell" style:parent-style-name="Default">
   <style:text-properties fo:font-weight="bold"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <number:number-style style:name="N_milioni" number:language="it" number:country="IT">
   <number:number number:decimal-places="0" number:min-decimal-places="0" number:min-integer-digits="1" number:grouping="true" number:display-factor="1000000"/>
  </number:number-style>
  <number:number-style style:name="N_migliaia" number:language="it" number:country="IT">
   <number:number number:decimal-places="0" number:min-decimal-places="0" number:min-integer-digits="1" number:display-factor="1000"/>
  </number:number-style>
  <number:number-style style:name="N_migliaia_dec" number:language="it" number:country="IT">
   <number:number number:decimal-places="1" number:min-decimal-places="1" number:min-integer-digits="1" number:grouping="true" number:display-factor="1000"/>
  </number:number-style>
  <style:style style:name="ta_protetta" style:family="table"><style:table-properties table:display="true"/></style:style>
  <style:style style:name="ce_milioni" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_milioni"/>
  <style:style style:name="ce_migliaia" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_migliaia"/>
  <style:style style:name="ce_migliaia_dec" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_migliaia_dec"/>
 </office:automatic-styles>
 <office:body>
  <office:spreadsheet>
   <table:content-validations>
    <table:content-validation table:name="val1" table:condition="of:cell-content-is-in-list(&quot;Sì&quot;;&quot;No&quot;)" table:allow-empty-cell="true" table:base-cell-address="Importi.C1" table:display-list="unsorted"/>
   </table:content-validations>
   <table:table table:name="Importi">
    <table:table-row>
     <table:table-cell table:style-name="ce_milioni" office:value-type="float" office:value="1234567890"><text:p>1.235</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p><text:a xlink:href="https://www.esempio.it/fatture/marzo 2025.pdf" xlink:type="simple">Fattura di marzo</text:a></text:p></table:table-cell>
     <table:table-cell table:content-validation-name="val1" office:value-type="string"><text:p>Sì</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell table:style-name="ce_migliaia" office:value-type="float" office:value="1234567890"><text:p>1234568</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p><text:a xlink:href="#Elenco.A1" xlink:type="simple">Vai all'elenco</text:a></text:p></table:table-cell>
     <table:table-cell office:value-type="float" office:value="5"><text:p>5</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell table:style-name="ce_migliaia_dec" office:value-type="float" office:value="-1234567.5"><text:p>-1.234,6</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p><text:a xlink:href="mailto:amministrazione@esempio.it" xlink:type="simple">Scrivi</text:a></text:p></table:table-cell>
    </table:table-row>
    <calcext:conditional-formats>
     <calcext:conditional-format calcext:target-range-address="Importi.C2:Importi.C2">
      <calcext:condition calcext:apply-style-name="Evidenza" calcext:value="&gt;3" calcext:base-cell-address="Importi.C2"/>
     </calcext:conditional-format>
    </calcext:conditional-formats>
   </table:table>
   <table:table table:name="Protetto" table:protected="true">
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Non modificare</text:p></table:table-cell>
     <table:table-cell office:value-type="float" office:value="22"><text:p>22</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <table:table table:name="Elenco">
    <table:shapes>
     <draw:frame draw:z-index="0" draw:name="Grafico" svg:width="8cm" svg:height="5cm" svg:x="3cm" svg:y="0cm">
      <draw:object draw:notify-on-update-of-ranges="Elenco.B2:Elenco.B3">
       <office:document office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.chart">
        <office:body>
         <office:chart>
          <chart:chart chart:class="chart:bar" svg:width="8cm" svg:height="5cm">
           <chart:plot-area table:cell-range-address="Elenco.A2:Elenco.B3" chart:data-source-has-labels="none">
            <chart:axis chart:dimension="x" chart:name="primary-x"><chart:categories table:cell-range-address="Elenco.A2:Elenco.A3"/></chart:axis>
            <chart:axis chart:dimension="y" chart:name="primary-y"/>
            <chart:series chart:values-cell-range-address="Elenco.B2:Elenco.B3" chart:class="chart:bar"><chart:data-point chart:repeated="2"/></chart:series>
           </chart:plot-area>
          </chart:chart>
         </office:chart>
        </office:body>
       </office:document>
      </draw:object>
     </draw:frame>
    </table:shapes>
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Conto</text:p></table:table-cell>
     <table:table-cell office:value-type="string"><text:p>Saldo</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Cassa</text:p></table:table-cell>
     <table:table-cell office:value-type="float" office:value="1500"><text:p>1500</text:p></table:table-cell>
    </table:table-row>
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>Banca</text:p></table:table-cell>
     <table:table-cell office:value-type="float" office:value="23000"><text:p>23000</text:p></table:table-cell>
    </table:table-row>
   </table:table>
   <table:database-ranges>
    <table:database-range table:name="__Anonymous_Sheet_DB__2" table:target-range-address="Elenco.A1:Elenco.B3" table:display-filter-buttons="true"/>
   </table:database-ranges>
  </office:spreadsheet>
 </office:body>
</office:document>
FODS

for tipo in xlsx ods; do
  soffice -env:UserInstallation="file://$profilo" --headless --convert-to "$tipo" --outdir . tre_fogli.fods >/dev/null
  soffice -env:UserInstallation="file://$profilo" --headless --convert-to "$tipo" --outdir . conservati.fods >/dev/null
  LC_ALL=it_IT.UTF-8 soffice -env:UserInstallation="file://$profilo" --headless --convert-to "$tipo" --outdir . elementi.fods >/dev/null
done
python3 crea_excel.py excel_condivise.xlsx
# Calc's reading of the 1904 workbook, saved as Calc saves it: its dates as dates, its formats in sections.
soffice -env:UserInstallation="file://$profilo" --headless --convert-to ods --outdir . excel_1904.xlsx >/dev/null
# What Calc shows of the first sheet of each, in an Italian locale: its CSV of the texts as shown (the ninth
# option), which the tests compare cell by cell.
for f in elementi.xlsx excel_contabili.xlsx; do
  LC_ALL=it_IT.UTF-8 soffice -env:UserInstallation="file://$profilo" --headless \
    --convert-to "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true,false,false,1" --outdir "$profilo/csv" "$f" >/dev/null
  cp "$profilo/csv/${f%.xlsx}"-*.csv "${f%.xlsx}_calc.csv"
done
