#!/usr/bin/env python3
"""Writes a workbook part by part as Excel writes one: a formula filled down kept once and shared by the cells
below ("t=shared"), cached values, "[$-410]" and currency formats, built-in date and percent formats, shared
strings with rich-text runs, merged cells, two sheets. A second file reads a cell of the other sheet.
excel_1904.xlsx: a workbook of the 1904 date system, with ISO dates (t="d"), true/false cells, scientific,
fraction and accounting formats, a hidden first sheet and defined names. excel_contabili.xlsx: the currency
formats by number, with no code of their own, and a sheet protected with a password."""
import sys
import zipfile

NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'

STILI = ('<numFmts count="2"><numFmt numFmtId="164" formatCode="[$-410]#,##0.00"/>'
         '<numFmt numFmtId="165" formatCode="#,##0.00\\ [$€-410];[Red]\\-#,##0.00\\ [$€-410]"/></numFmts>'
         '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
         '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
         '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
         '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
         '<cellXfs count="5"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
         '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
         '<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
         '<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
         '<xf numFmtId="10" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>')

def scrivi(nome, fogli, stringhe, libro="", stili=STILI, stati=None):
    """fogli: [(name, sheet xml body)]; libro: what workbook.xml holds before and after its sheets, as
    (before, after); stati: each sheet's state ("hidden"), None for all visible."""
    prima, dopo = libro or ("", "")
    stati = stati or [None] * len(fogli)
    with zipfile.ZipFile(nome, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   + "".join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % (i + 1) for i in range(len(fogli)))
                   + '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
                   '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
                   '</Types>')
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
                   '</Relationships>')
        # Excel numbers its relationships from the sheets on, and not in the sheets' order.
        z.writestr("xl/workbook.xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<workbook %s>%s<sheets>' % (NS, prima)
                   + "".join('<sheet name="%s" sheetId="%d"%s r:id="rId%d"/>' % (n, i + 1, ' state="%s"' % stati[i] if stati[i] else "", len(fogli) - i) for i, (n, _) in enumerate(fogli))
                   + '</sheets>%s<calcPr calcId="191029"/></workbook>' % dopo)
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   + "".join('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%d.xml"/>' % (len(fogli) - i, i + 1) for i in range(len(fogli)))
                   + '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>' % (len(fogli) + 1)
                   + '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>' % (len(fogli) + 2)
                   + '</Relationships>')
        z.writestr("xl/styles.xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<styleSheet %s>%s</styleSheet>' % (NS, stili))
        z.writestr("xl/sharedStrings.xml",
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst %s count="%d" uniqueCount="%d">' % (NS, len(stringhe), len(stringhe))
                   + "".join(stringhe) + '</sst>')
        for i, (_, corpo) in enumerate(fogli):
            z.writestr("xl/worksheets/sheet%d.xml" % (i + 1),
                       '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet %s>%s</worksheet>' % (NS, corpo))

stringhe = ['<si><t>Articolo</t></si>', '<si><t>Quantità</t></si>', '<si><t>Prezzo</t></si>', '<si><t>Totale</t></si>',
            '<si><r><rPr><b/></rPr><t>Vendite</t></r><r><t xml:space="preserve"> di marzo</t></r></si>',
            '<si><t>Data</t></si>', '<si><t>IVA</t></si>']
vendite = ('<dimension ref="A1:D6"/><sheetData>'
           '<row r="1"><c r="A1" t="s"><v>4</v></c></row>'
           '<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="s"><v>2</v></c><c r="C2" t="s"><v>3</v></c><c r="D2" t="s"><v>5</v></c></row>'
           '<row r="3"><c r="A3"><v>3</v></c><c r="B3" s="1"><v>1234.5</v></c><c r="C3" s="2"><f t="shared" ref="C3:C6" si="0">A3*B3</f><v>3703.5</v></c><c r="D3" s="3"><v>45731</v></c></row>'
           '<row r="4"><c r="A4"><v>2</v></c><c r="B4" s="1"><v>0.5</v></c><c r="C4" s="2"><f t="shared" si="0"/><v>1</v></c><c r="D4" s="3"><v>45352</v></c></row>'
           '<row r="5"><c r="A5"><v>10</v></c><c r="B5" s="1"><v>9999999999.99</v></c><c r="C5" s="2"><f t="shared" si="0"/><v>99999999999.9</v></c></row>'
           '<row r="6"><c r="A6"><v>-1</v></c><c r="B6" s="1"><v>7</v></c><c r="C6" s="2"><f t="shared" si="0"/><v>-7</v></c></row>'
           '</sheetData><mergeCells count="1"><mergeCell ref="A1:C1"/></mergeCells>')
riepilogo = ('<sheetData>'
             '<row r="1"><c r="A1" t="s"><v>6</v></c><c r="B1" s="4"><v>0.22</v></c></row>'
             '<row r="2"><c r="A2"><v>100</v></c><c r="B2" s="1"><f t="shared" ref="B2:B3" si="0">$A2*$B$1</f><v>22</v></c></row>'
             '<row r="3"><c r="A3"><v>50</v></c><c r="B3" s="1"><f t="shared" si="0"/><v>11</v></c></row>'
             '</sheetData>')
scrivi(sys.argv[1], [("Vendite", vendite), ("Riepilogo", riepilogo)], stringhe)
altro = '<sheetData><row r="1"><c r="A1"><f>Vendite!A3*2</f><v>6</v></c></row></sheetData>'
scrivi("altro_foglio.xlsx", [("Vendite", vendite), ("Rimandi", altro)], stringhe)

# The 1904 date system: 15/03/2025 is serial 44269 (45731 counted from 1900); ISO dates are dates whatever the
# system. Styles: 1 the short date, 2 a date and time, 3 the built-in scientific (11), 4 fraction (12), 5 the
# built-in accounting (43), 6 the Italian accounting as Excel writes it, 7 a time alone.
stili_1904 = ('<numFmts count="2"><numFmt numFmtId="164" formatCode="dd/mm/yyyy\\ hh:mm"/>'
              '<numFmt numFmtId="165" formatCode="_-* #,##0.00\\ &quot;€&quot;_-;\\-* #,##0.00\\ &quot;€&quot;_-;_-* &quot;-&quot;??\\ &quot;€&quot;_-;_-@_-"/></numFmts>'
              '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
              '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
              '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
              '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
              '<cellXfs count="8"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
              + "".join('<xf numFmtId="%d" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>' % n
                        for n in (14, 164, 11, 12, 43, 165, 20))
              + '</cellXfs>')
date = ('<sheetData>'
        '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>44269</v></c><c r="C1" s="2"><v>44269.75</v></c>'
        '<c r="D1"><f>B1+1</f><v>44270</v></c><c r="E1" s="7"><v>0.5</v></c><c r="F1"><v>44269</v></c></row>'
        '<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="d" s="1"><v>2025-03-15T00:00:00</v></c>'
        '<c r="C2" t="d"><v>2024-02-29</v></c><c r="D2" t="d" s="2"><v>2025-03-15T18:00:00</v></c></row>'
        '<row r="3"><c r="A3" t="s"><v>2</v></c><c r="B3" t="b"><v>1</v></c><c r="C3" t="b"><v>0</v></c></row>'
        '<row r="4"><c r="A4" t="s"><v>3</v></c><c r="B4" s="3"><v>12345.678</v></c><c r="C4" s="4"><v>1.5</v></c>'
        '<c r="D4" s="5"><v>-1234.5</v></c><c r="E4" s="6"><v>1234.5</v></c><c r="F4" s="6"><v>0</v></c></row>'
        '</sheetData>')
nascosto = '<sheetData><row r="1"><c r="A1"><v>0.22</v></c></row></sheetData>'
scrivi("excel_1904.xlsx", [("Nascosto", nascosto), ("Date", date)],
       ['<si><t>Numeri di serie</t></si>', '<si><t>Date ISO</t></si>', '<si><t>Vero e falso</t></si>', '<si><t>Formati</t></si>'],
       libro=('<workbookPr date1904="1"/><bookViews><workbookView activeTab="1"/></bookViews>',
              '<definedNames><definedName name="Aliquota">Nascosto!$A$1</definedName>'
              '<definedName name="_xlnm.Print_Area" localSheetId="1">Date!$A$1:$F$4</definedName></definedNames>'),
       stili=stili_1904, stati=["hidden", None])

# The currency formats every workbook knows by number (5 to 8, 41 to 44), with no code of their own, as Excel
# writes them: a positive, a negative, a zero and a large amount under each; a sheet protected with a password,
# kept as its short hash.
stili_contabili = ('<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
                   '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
                   '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
                   '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
                   '<cellXfs count="9"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
                   + "".join('<xf numFmtId="%d" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>' % n
                             for n in (41, 42, 43, 44, 5, 6, 7, 8))
                   + '</cellXfs>')
contabili = "<sheetData>" + "".join(
    '<row r="%d">' % (i + 1) + "".join('<c r="%s%d" s="%d"><v>%s</v></c>' % ("ABCDEFGH"[k], i + 1, k + 1, v) for k in range(8)) + '</row>'
    for i, v in enumerate(("-1234.5", "1234.5", "0", "1234567.891"))) + "</sheetData>"
protetto = ('<sheetData><row r="1"><c r="A1"><v>22</v></c></row></sheetData>'
            '<sheetProtection password="CC3D" sheet="1" objects="1" scenarios="1"/>')
scrivi("excel_contabili.xlsx", [("Contabili", contabili), ("Protetto", protetto)], ['<si><t>x</t></si>'], stili=stili_contabili)
