# What the scripts making the workbooks here share, sourced by them: a LibreOffice profile of their own, removed
# when they end, and the flat workbook's frame.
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

# The end of the styles and the start of the sheet named $1.
inizio_tabella() {
  printf ' </office:automatic-styles>\n <office:body>\n  <office:spreadsheet>\n   <table:table table:name="%s">\n' "$1"
}

# The end of the sheet and of the flat workbook.
fine_fods() {
  printf '   </table:table>\n  </office:spreadsheet>\n </office:body>\n</office:document>\n'
}
