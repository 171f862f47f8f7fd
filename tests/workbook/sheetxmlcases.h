/*
 * Builds the table-driven inputs for tst_sheetxml: cellCases pairs a worksheet document, and a
 * shared-string document where one is needed, with the text the reader must give back, while
 * refusedCases lists sheet and string documents that must fail as corrupt. Most cases pass an XML
 * fragment through sheetDoc or sstDoc, which add the XML declaration and a root in the kMain
 * namespace. Other cases build the whole document by hand to test prefixes, other namespaces,
 * comments or a missing root namespace. Each case is a plain struct of strings, so the test only
 * loops over the vectors.
 */
#pragma once

// The cases of tst_sheetxml: whole tiny worksheet and shared-string documents. They live apart
// from the test class because moc's lexer trips over some of the raw strings.

#include <string>
#include <vector>

namespace sheetxml {

// kMain is the namespace that sheetDoc and sstDoc write. kStrict appears only in the strict
// namespace case, which must give the same cell as the kMain form would.
inline const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const char* const kStrict = "http://purl.oclc.org/ooxml/spreadsheetml/main";

// The fragment is pasted in verbatim with no checks, so the refused cases can pass in malformed
// markup and it reaches the reader unchanged.
inline std::string sheetDoc(const std::string& sheetData)
{
    return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns=")") +
           kMain + R"("><sheetData>)" + sheetData + "</sheetData></worksheet>";
}

// The items go straight under sst with no count or uniqueCount attributes, so a shared-string
// index can only be resolved by counting si elements.
inline std::string sstDoc(const std::string& items)
{
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns=")") + kMain + R"(">)" + items +
           "</sst>";
}

// Documents that must read, and every cell they store as "A2=text" lines.
struct CellCase
{
    // expected holds one "ref=text\n" line for each stored cell. A cell the reader drops, such as
    // one whose number does not parse, has no line. strings is empty in cases that have no
    // shared-string document.
    std::string name, sheet, strings, expected;
};

inline std::vector<CellCase> cellCases()
{
    std::vector<CellCase> out;
    // The lambda captures out by reference, so each call below adds one case in the order written.
    auto row = [&](const char* name, const std::string& sheet, const std::string& strings,
                   const char* expected) {
        out.push_back({name, sheet, strings, expected});
    };
    // One shared string, s0 at index 0, for the cases whose cells use t="s" with the value 0.
    const std::string oneString = sstDoc("<si><t>s0</t></si>");

    row("predefined entities",
        sheetDoc(R"(<row r="2"><c r="A2" t="inlineStr"><is><t>&lt;&gt;&amp;&apos;&quot;</t></is></c></row>)"),
        {}, "A2=<>&'\"\n");
    // Only a lowercase x marks a hex reference: &#X41; is kept as written, while &#20013; and
    // &#x6587; decode. The hex and decimal forms of the same astral code point give the same
    // character twice.
    row("character references, decimal, hex, astral",
        sheetDoc(
            R"(<row r="2"><c r="A2" t="inlineStr"><is><t>&#20013;&#x6587;&#X41;&#x1F600;&#128512;</t></is></c></row>)"),
        {}, "A2=中文&#X41;😀😀\n");
    // An unknown entity, bad hex digits, an empty number, a bare ampersand and an &amp with no
    // semicolon all pass through as literal text, and the document is still read.
    row("references that are none stay as written",
        sheetDoc(
            R"(<row r="2"><c r="A2" t="inlineStr"><is><t>&nbsp; &#xZZ; &#; a & b &amp</t></is></c></row>)"),
        {}, "A2=&nbsp; &#xZZ; &#; a & b &amp\n");
    // A code point past the Unicode range, a lone surrogate and zero each become the same
    // three-byte sequence in the expected text, so none of them makes the document fail.
    row("out-of-range and surrogate references replaced",
        sheetDoc(R"(<row r="2"><c r="A2" t="inlineStr"><is><t>&#x110000;&#xD800;&#0;</t></is></c></row>)"),
        {}, "A2=\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n");
    // CDATA content is taken as is, so &amp; inside it stays five characters, and it joins the
    // text around it. In B2 an empty CDATA before 7 adds nothing, so the value is still 7.
    row("CDATA verbatim and joined with text",
        sheetDoc(R"(<row r="2"><c r="A2" t="inlineStr"><is><t>a<![CDATA[<b>&amp;</b>]]>c</t></is></c>)"
                 R"(<c r="B2" t="str"><v><![CDATA[]]>7</v></c></row>)"),
        {}, "A2=a<b>&amp;</b>c\nB2=7\n");
    // This worksheet has no namespace at all. The commented-out <v>9</v> is ignored, and the
    // comment inside <v> splits 1 and 2, which join back into 12. The instruction inside <t> also
    // vanishes, giving xy.
    row("comments and instructions anywhere",
        std::string("<?xml version=\"1.0\"?><!-- head --><?mso-application "
                    "progid=\"Excel.Sheet\"?><worksheet><sheetData>") +
            R"(<!--a--><row r="2"><?pi x?><c r="A2"><!-- <v>9</v> --><v>1<!--x-->2</v></c>)"
            R"(<c r="B2" t="inlineStr"><is><t>x<?p?>y</t></is></c></row></sheetData></worksheet><!-- tail -->)",
        {}, "A2=12\nB2=xy\n");
    // Element and attribute prefixes are both accepted, and so are unprefixed attributes on a
    // prefixed element, as in B2. The two rich-text runs in B2 join into pq.
    row("prefixed elements and attributes",
        std::string(R"(<x:worksheet xmlns:x=")") + kMain +
            R"("><x:sheetData><x:row x:r="2"><x:c x:r="A2" x:t="s"><x:v>0</x:v></x:c><x:c r="B2" t="inlineStr">)"
            R"(<x:is><x:r><x:t>p</x:t></x:r><x:r><x:t>q</x:t></x:r></x:is></x:c></x:row></x:sheetData></x:worksheet>)",
        std::string(R"(<x:sst xmlns:x=")") + kMain + R"("><x:si><x:t>s0</x:t></x:si></x:sst>)",
        "A2=s0\nB2=pq\n");
    row("strict namespace",
        std::string(R"(<worksheet xmlns=")") + kStrict +
            R"("><sheetData><row r="2"><c r="A2" t="s"><v>0</v></c></row></sheetData></worksheet>)",
        std::string(R"(<sst xmlns=")") + kStrict + R"("><si><t>s0</t></si></sst>)", "A2=s0\n");
    // The attributes come in the order t, s, r. The tag has a newline and a tab inside it, spaces
    // around = and spaces before the closing >. C2 with t="b" and value 1 shows TRUE.
    row("single quotes, any attribute order, space around =",
        sheetDoc(
            "<row r='2'><c t='s' s='0' r='B2'><v>0</v></c><c\n r = \"C2\"\tt=\"b\" ><v >1</v ></c ></row>"),
        oneString, "B2=s0\nC2=TRUE\n");
    // An apostrophe inside a double-quoted value, and a double quote inside a single-quoted one,
    // do not end the value.
    row("quotes of the other kind inside a value",
        sheetDoc(R"(<row r="2" x='say "hi"' y="it's"><c r="A2"><v>3</v></c></row>)"), {}, "A2=3\n");
    // Character references in attribute values are decoded before the values are used: the row is
    // 2, the cell is A2 and the type is s, so index 0 gives s0.
    row("references in attribute values",
        sheetDoc(R"(<row r="&#50;"><c r="&#x41;2" t="&#115;"><v>0</v></c></row>)"), oneString, "A2=s0\n");
    // Trace: the first row has no r, so it becomes row 1 and its cell is A1. In row 4 the first
    // cell defaults to A4, D4 is explicit and the next cell follows it as E4. The last row follows
    // row 4 as row 5, and r="B" with no row number still gives column B.
    row("missing r on rows and cells",
        sheetDoc(
            R"(<row><c><v>1</v></c></row><row r="4"><c><v>2</v></c><c r="D4"><v>3</v></c><c><v>4</v></c></row>)"
            R"(<row><c r="B"><v>5</v></c></row>)"),
        {}, "A1=1\nA4=2\nD4=3\nE4=4\nB5=5\n");
    // Cells with no value are not stored: A3, the style-only C3 and E3, a shared-string cell
    // without <v>. B3 (a str cell with an empty <v/>) and D3 (an empty <is/>) are stored as empty
    // text.
    row("self-closing cells and values",
        sheetDoc(R"(<row r="2"/><row r="3"><c r="A3"/><c r="B3" t="str"><f>""</f><v/></c><c r="C3" s="0"/>)"
                 R"(<c r="D3" t="inlineStr"><is/></c><c r="E3" t="s"/></row>)"),
        {}, "B3=\nD3=\n");
    // Inside text, CR LF and a lone CR both become LF, but &#13; is kept as CR because it is a
    // reference. The whitespace around <is> and <t> in B2 is dropped, yet the single space inside
    // <t> is kept even without xml:space.
    row("space kept, line ends normalised",
        sheetDoc("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">  a \r\n b\rc&#13;  "
                 "</t></is></c>"
                 "<c r=\"B2\" t=\"inlineStr\">\n  <is>\n <t> </t>\n </is>\n</c></row>"),
        {}, "A2=  a \n b\nc\r  \nB2= \n");
    // A number with spaces around it is not parsed, so A2 is left out entirely rather than stored
    // as text.
    row("space inside a number is no number",
        sheetDoc(R"(<row r="2"><c r="A2"><v> 1 </v></c><c r="B2"><v>2</v></c></row>)"), {}, "B2=2\n");
    // E2 has a formula but no cached value, so it is absent. 1.5E+3 shows as 1500. A t="d" cell
    // shows its ISO date as 2014/10/11. The shared-formula attributes on D2 do not change its
    // cached "ab".
    row("formulas with cached values",
        sheetDoc(
            R"(<row r="2"><c r="A2"><f>1+1</f><v>2</v></c><c r="B2" t="b"><f>TRUE()</f><v>1</v></c>)"
            R"(<c r="C2" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="D2" t="str"><f t="shared" ref="D2:D3" si="0">"a"&amp;"b"</f><v>ab</v></c>)"
            R"(<c r="E2"><f>NOW()</f></c><c r="F2" t="n"><v>1.5E+3</v></c><c r="G2" t="d"><v>2014-10-11</v></c></row>)"),
        {}, "A2=2\nB2=TRUE\nC2=#DIV/0!\nD2=ab\nF2=1500\nG2=2014/10/11\n");
    // Run properties, phonetic runs and phoneticPr add no text. xml:space="preserve" keeps the
    // space before 京, so the runs join as "东 京".
    row("rich text runs joined, phonetic runs and properties left out",
        sheetDoc(R"(<row r="2"><c r="A2" t="s"><v>0</v></c></row>)"),
        sstDoc(R"(<si><r><rPr><rFont val="x"/></rPr><t>东</t></r><r><t xml:space="preserve"> 京</t></r>)"
               R"(<rPh sb="0" eb="1"><t>とう</t></rPh><phoneticPr fontId="1"/></si>)"),
        "A2=东 京\n");
    // Both <si/> and <si><t/></si> take an index (0 and 1), so index 2 is "two". B2 at index 1 is
    // stored as empty text, and C2 at index 3 is past the table, so it is absent.
    row("shared strings counted with empty and self-closing items",
        sheetDoc(
            R"(<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2" t="s"><v>1</v></c><c r="C2" t="s"><v>3</v></c></row>)"),
        sstDoc("<si/><si><t/></si><si><t>two</t></si>"), "A2=two\nB2=\n");
    // The byte order mark is put before both the sheet and the shared-string document.
    row("byte order mark", "\xEF\xBB\xBF" + sheetDoc(R"(<row r="2"><c r="A2"><v>1</v></c></row>)"),
        "\xEF\xBB\xBF" + oneString, "A2=1\n");
    // A c directly under sheetData (A1) and a c nested in extLst inside a row (B2) are both
    // skipped. Only a c that is a direct child of a row is read.
    row("cells outside rows and elements beside them ignored",
        sheetDoc(
            R"(<c r="A1"><v>9</v></c><row r="2"><c r="A2"><v>1</v></c><extLst><c r="B2"><v>9</v></c></extLst></row>)"),
        {}, "A2=1\n");
    // The second sheetData is not read, so row 3 never appears.
    row("only the first sheetData counts",
        std::string(R"(<worksheet><sheetData><row r="2"><c r="A2"><v>1</v></c></row></sheetData>)") +
            R"(<sheetData><row r="3"><c r="A3"><v>2</v></c></row></sheetData></worksheet>)",
        {}, "A2=1\n");
    return out;
}

// Documents that must be refused as corrupt: truncated, malformed, or with a document type.
struct RefusedCase
{
    // One of sheet or strings carries the damage. The other is either a good document or empty.
    std::string name, sheet, strings;
};

inline std::vector<RefusedCase> refusedCases()
{
    std::vector<RefusedCase> out;
    // good is a well-formed sheet. The cut lengths below are counted back from its end, where its
    // closing tags are.
    const std::string good = sheetDoc(R"(<row r="2"><c r="A2" t="inlineStr"><is><t>x</t></is></c></row>)");
    const std::string goodStrings = sstDoc("<si><t>s0</t></si>");
    auto row = [&](const std::string& name, const std::string& sheet, const std::string& strings) {
        out.push_back({name, sheet, strings});
    };
    // Cut at every length in the last part of the document, where the tags close.
    for (const std::size_t keep : {good.size() - 1, good.size() - 12, good.size() - 23, good.size() - 30,
                                   good.size() - 40, good.size() - 48, good.size() - 60})
        row("sheet cut to " + std::to_string(keep) + " bytes", good.substr(0, keep), {});
    // find returns the position of the t in t="inl, and adding 4 keeps `t="i`, so the cut falls
    // inside the open quoted value.
    row("sheet cut inside an attribute", good.substr(0, good.find("t=\"inl") + 4), {});
    // Dropping the last 8 bytes of "...</t></si></sst>" leaves the text ending in "</s", inside
    // the </si> tag.
    row("shared strings cut short", good, goodStrings.substr(0, goodStrings.size() - 8));
    // </row> comes while <c> and <v> are still open.
    row("mismatched end tag", sheetDoc(R"(<row r="2"><c r="A2"><v>1</v></row>)"), {});
    // The start tag is x:c but the end tag is c. Names are matched as written, prefix included.
    row("end tag with another prefix", sheetDoc(R"(<row r="2"><x:c r="A2"><v>1</v></c></row>)"), {});
    // The DOCTYPE with an internal entity is refused even though the rest of the document is well
    // formed.
    row("doctype in the shared strings", good,
        R"(<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY e "x">]><sst><si><t>&e;</t></si></sst>)");
    // Taking good from "<worksheet" drops its XML declaration, so the DOCTYPE follows only a
    // comment.
    row("doctype after a comment", "<!-- c --><!DOCTYPE worksheet>" + good.substr(good.find("<worksheet")),
        {});
    row("unterminated comment", sheetDoc(R"(<row r="2"><!-- <c r="A2"><v>1</v></c></row>)"), {});
    row("unterminated CDATA", sheetDoc(R"(<row r="2"><c r="A2" t="str"><v><![CDATA[1</v></c></row>)"), {});
    row("unquoted attribute", sheetDoc(R"(<row r=2><c r="A2"><v>1</v></c></row>)"), {});
    // There is no whitespace between the closing quote of r and the next attribute name.
    row("attributes run together", sheetDoc(R"(<row r="2"><c r="A2"t="b"><v>1</v></c></row>)"), {});
    row("'<' inside an attribute value", sheetDoc(R"(<row r="2"><c r="A<2"><v>1</v></c></row>)"), {});
    // A second root element after the first one closes.
    row("second root element", good + "<worksheet/>", {});
    row("text after the root", good + "x", {});
    // The NUL is added as a separate char because a NUL inside a string literal would end the C
    // string that std::string copies.
    row("NUL inside a tag", sheetDoc(std::string("<row r=\"2\"><c r=\"A2\"") + '\0' + "><v>1</v></c></row>"),
        {});
    row("NUL inside text",
        sheetDoc(std::string("<row r=\"2\"><c r=\"A2\" t=\"str\"><v>1") + '\0' + "</v></c></row>"), {});
    // An input of zero bytes has no root element at all.
    row("empty document", "", {});
    return out;
}

} // namespace sheetxml
