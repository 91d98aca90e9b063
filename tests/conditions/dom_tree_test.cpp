// The XML document wrapper: lookups, edits, attributes, files and encodings.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "conditions/dom_tree.h"
#include "support/condition_fixture.h"

namespace plexant::testing {
namespace {

// Fixture that feeds trees through real files, so parsing and writing are exercised together with
// the calls under test. GoogleTest builds a new fixture object for each test, and with it a new
// TempFolder. Both helpers use fixed names, in.xml and out.xml, so a second call within a test
// overwrites the first one's file.
class DomTreeTest : public ::testing::Test {
protected:
    // A tree loaded from the text through a file.
    void LoadText(DOMTree* tree, const std::string& text) {
        WriteFile(scratch_.File("in.xml"), text);
        // Create has to come before Load: on a tree without a document, Load answers XmlNoDocument
        // before the file matters. A failed ASSERT here leaves only this helper, and the test body
        // runs on.
        ASSERT_EQ(tree->Create(), 0);
        ASSERT_EQ(tree->Load(scratch_.File("in.xml").c_str()), 0);
    }
    std::string SaveText(DOMTree* tree) {
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function
        // returning void. After a failed save the returned text is whatever out.xml then holds.
        EXPECT_EQ(tree->Save(scratch_.File("out.xml").c_str()), 0);
        return ReadFile(scratch_.File("out.xml"));
    }
    TempFolder scratch_{"plexant-cond"};
};

TEST_F(DomTreeTest, DescendantLookupInDocumentOrder) {
    DOMTree tree;
    LoadText(&tree,
             "<R><ColorToolList><ColorTool><T>a</T></ColorTool></ColorToolList><ColorTool><T>b</T></ColorTool></R>");
    XmlNodeRef root, found;
    ASSERT_EQ(tree.GetDocumentElement(&root), 0);
    int count = -1;
    // One ColorTool sits inside ColorToolList and one directly under the root, so the count covers
    // all depths and matches whole names.
    ASSERT_EQ(tree.CountElementsByTagName(root, "ColorTool", &count), 0);
    EXPECT_EQ(count, 2);  // never "ColorToolList"
    ASSERT_EQ(tree.GetElementByTagName(root, "T", 0, &found), 0);  // a grandchild's child
    char text[16];
    ASSERT_EQ(tree.GetNodeText(found, text, sizeof text), 0);
    EXPECT_STREQ(text, "a");
    // Indexes start at 0, so with two matches index 2 is the first one past the end. found still
    // refers to the T element here, and the failed lookup must clear it rather than leave the old
    // node.
    EXPECT_EQ(tree.GetElementByTagName(root, "ColorTool", 2, &found), UnknownError);
    EXPECT_FALSE(found);
    ASSERT_EQ(tree.CountElementsByTagName(root, "Absent", &count), 0);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(tree.CountElementsByTagName(root, "R", &count), 0);
    EXPECT_EQ(count, 0);  // the element itself is not among its descendants
}

TEST_F(DomTreeTest, DescendantElementsInDocumentOrderStopAtTheirElement) {
    DOMTree tree;
    LoadText(&tree, "<R><A>t<B><C/></B>u<D/></A><E><F/></E></R>");
    XmlNodeRef root, a;
    ASSERT_EQ(tree.GetDocumentElement(&root), 0);
    ASSERT_EQ(tree.GetElementByTagName(root, "A", 0, &a), 0);
    // Joins the element names into one string, so a single comparison checks order, completeness
    // and the absence of text nodes. The names are one letter long and fit the 8-byte buffer.
    const auto names = [&tree](XmlNodeRef element) {
        std::vector<XmlNodeRef> elements;
        EXPECT_EQ(tree.GetDescendantElements(element, &elements), 0);
        std::string joined;
        for (XmlNodeRef e : elements) {
            char name[8];
            tree.GetNodeName(e, name, sizeof name);
            joined += name;
        }
        return joined;
    };
    EXPECT_EQ(names(root), "ABCDEF");
    // E and F follow A in the document, so a walk that simply goes on to the next node would give
    // "BCDEF". D has to be the last one, being the end of A's content.
    EXPECT_EQ(names(a), "BCD");  // not on past its own element

    // A nesting deeper than any stack holds frames for.
    std::string deep;
    // Loading, walking and destroying this tree must all work without one call frame per level.
    // 200000 nested elements give 199999 descendants, since the starting element is left out.
    for (int i = 0; i < 200000; ++i) deep += "<N>";
    for (int i = 0; i < 200000; ++i) deep += "</N>";
    DOMTree deepTree;
    LoadText(&deepTree, deep);
    ASSERT_EQ(deepTree.GetDocumentElement(&root), 0);
    std::vector<XmlNodeRef> elements;
    ASSERT_EQ(deepTree.GetDescendantElements(root, &elements), 0);
    EXPECT_EQ(elements.size(), 199999u);
}

TEST_F(DomTreeTest, NoDocumentAndNullNode) {
    DOMTree tree;
    XmlNodeRef node;
    EXPECT_EQ(tree.GetDocumentElement(&node), XmlNoDocument);
    EXPECT_EQ(tree.Save(scratch_.File("x.xml").c_str()), XmlNoDocument);
    // The same missing file gives XMLFileReadingErr once Create has run; without a document the
    // state of the tree is reported first.
    EXPECT_EQ(tree.Load(scratch_.File("x.xml").c_str()), XmlNoDocument);
    ASSERT_EQ(tree.Create(), 0);
    char text[8];
    EXPECT_EQ(tree.GetNodeText(XmlNodeRef(), text, sizeof text), XmlNullNode);
    EXPECT_EQ(tree.RemoveNode(XmlNodeRef()), XmlNullNode);
    EXPECT_EQ(tree.GetDocumentElement(&node), UnknownError);  // an empty document has no element
}

TEST_F(DomTreeTest, IntAttributesAndNewDocument) {
    DOMTree tree;
    ASSERT_EQ(tree.Create(), 0);
    XmlNodeRef root;
    ASSERT_EQ(tree.NewDocument("Root", &root), 0);
    int value = 7;
    // A missing attribute is an error and leaves the output alone: value keeps its 7, so a caller
    // can preset a default.
    EXPECT_EQ(tree.GetIntAttribute(root, "version", &value), UnknownError);
    EXPECT_EQ(value, 7);
    ASSERT_EQ(tree.SetIntAttribute(root, "version", 1), 0);
    ASSERT_EQ(tree.SetIntAttribute(root, "version", 2), 0);  // replaced, not added twice
    ASSERT_EQ(tree.GetIntAttribute(root, "version", &value), 0);
    EXPECT_EQ(value, 2);
    // The integer 2 is stored with two decimals as "2.00", and GetIntAttribute still reads that
    // form back as 2. The save adds no indentation or final newline, which the exact comparisons
    // in these tests rely on.
    EXPECT_EQ(SaveText(&tree), "<?xml version=\"1.0\"?><Root version=\"2.00\"/>");
}

TEST_F(DomTreeTest, EditsInsertDuplicateMoveRemove) {
    DOMTree tree;
    LoadText(&tree, "<R><a/><b/><c/><d/></R>");
    XmlNodeRef root, c, added;
    ASSERT_EQ(tree.GetDocumentElement(&root), 0);
    ASSERT_EQ(tree.GetElementByTagName(root, "c", 0, &c), 0);
    ASSERT_EQ(tree.SetNodeText(c, "x"), 0);
    // The copy takes the text along and goes in front, so c still refers to the original, now the
    // second of the two.
    ASSERT_EQ(tree.DuplicateNodeBefore(c), 0);
    EXPECT_EQ(SaveText(&tree), "<?xml version=\"1.0\"?><R><a/><b/><c>x</c><c>x</c><d/></R>");
    XmlNodeRef a, d;
    ASSERT_EQ(tree.GetElementByTagName(root, "a", 0, &a), 0);
    ASSERT_EQ(tree.GetElementByTagName(root, "d", 0, &d), 0);
    // The first argument is the place and the second the node to move: d leaves the end and lands
    // before a. The order is then d, a, b, c, c.
    ASSERT_EQ(tree.InsertNodeBefore(a, d, &added), 0);
    // A null text here and an empty text in the next call both give an element without content,
    // saved as <n/> and <e/>.
    ASSERT_EQ(tree.InsertNewElementBefore(a, "n", nullptr, &added), 0);
    ASSERT_EQ(tree.AppendNewElement(root, "e", "", &added), 0);
    // Removes the original; the <c>x</c> in the result below is the copy made earlier.
    ASSERT_EQ(tree.RemoveNode(c), 0);
    EXPECT_EQ(SaveText(&tree), "<?xml version=\"1.0\"?><R><d/><n/><a/><b/><c>x</c><e/></R>");
    EXPECT_EQ(tree.InsertNewElementBefore(root.parent(), "z", nullptr, &added), UnknownError);  // no parent
}

// Lookups by index resume their last walk: every edit between two lookups
// must still show in the second.
TEST_F(DomTreeTest, LookupsSeeEveryEditMadeBetweenThem) {
    using Edit = void (*)(DOMTree*, XmlNodeRef root, XmlNodeRef first, XmlNodeRef group);
    // One edit run between two rounds of lookups. The lambdas capture nothing, so they convert to
    // the plain function pointer Edit and get all they need as arguments.
    struct Case {
        const char* edit;
        Edit run;
        const char* texts;  // of every e after the edit
    };
    // Each edit starts from e elements reading 1, 2, 3, with the 2 inside g. The expected texts
    // follow document order, not order of insertion.
    const Case cases[] = {
        {"insert before", [](DOMTree* t, XmlNodeRef, XmlNodeRef first, XmlNodeRef) {
             XmlNodeRef added;
             ASSERT_EQ(t->InsertNewElementBefore(first, "e", "0", &added), 0);
         }, "0,1,2,3"},
        {"append inside", [](DOMTree* t, XmlNodeRef, XmlNodeRef, XmlNodeRef group) {
             // The new e goes after the 2 but still inside g, so it comes before the 3: 1,2,4,3.
             XmlNodeRef added;
             ASSERT_EQ(t->AppendNewElement(group, "e", "4", &added), 0);
         }, "1,2,4,3"},
        {"remove", [](DOMTree* t, XmlNodeRef, XmlNodeRef, XmlNodeRef group) { ASSERT_EQ(t->RemoveNode(group), 0); },
         "1,3"},
        {"text over an element", [](DOMTree* t, XmlNodeRef, XmlNodeRef, XmlNodeRef group) {
             // Setting text replaces all content of g, so the e reading 2 disappears although no
             // call names it.
             ASSERT_EQ(t->SetNodeText(group, "x"), 0);
         }, "1,3"},
        {"text of a leaf", [](DOMTree* t, XmlNodeRef, XmlNodeRef first, XmlNodeRef) {
             ASSERT_EQ(t->SetNodeText(first, "9"), 0);
         }, "9,2,3"},
        {"duplicate", [](DOMTree* t, XmlNodeRef, XmlNodeRef, XmlNodeRef group) {
             ASSERT_EQ(t->DuplicateNodeBefore(group), 0);
         }, "1,2,2,3"},
        {"move", [](DOMTree* t, XmlNodeRef root, XmlNodeRef first, XmlNodeRef) {
             XmlNodeRef last, moved;
             // A further lookup just before the move leaves the remembered walk at the very node
             // that is about to change its place.
             ASSERT_EQ(t->GetElementByTagName(root, "e", 2, &last), 0);
             ASSERT_EQ(t->InsertNodeBefore(first, last, &moved), 0);
         }, "3,1,2"},
        {"append from another tree", [](DOMTree* t, XmlNodeRef root, XmlNodeRef, XmlNodeRef) {
             // This tree is destroyed when the lambda returns, before the texts are read. The
             // moved node must therefore live on in t without its former document.
             DOMTree other;
             XmlNodeRef otherRoot, added, moved;
             ASSERT_EQ(other.Create(), 0);
             ASSERT_EQ(other.NewDocument("O", &otherRoot), 0);
             ASSERT_EQ(other.AppendNewElement(otherRoot, "e", "5", &added), 0);
             ASSERT_EQ(t->AppendChildNode(root, added, &moved), 0);
         }, "1,2,3,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        DOMTree tree;
        LoadText(&tree, "<R><e>1</e><g><e>2</e></g><e>3</e></R>");
        XmlNodeRef root, first, group, found;
        ASSERT_EQ(tree.GetDocumentElement(&root), 0);
        ASSERT_EQ(tree.GetElementByTagName(root, "g", 0, &group), 0);
        ASSERT_EQ(tree.GetElementByTagName(root, "e", 1, &found), 0);  // a walk stopped half way
        // Index 0 after index 1 goes backwards, so a walk that can only continue forward has to
        // start again.
        ASSERT_EQ(tree.GetElementByTagName(root, "e", 0, &first), 0);
        c.run(&tree, root, first, group);
        int count = 0;
        ASSERT_EQ(tree.CountElementsByTagName(root, "e", &count), 0);
        std::string texts;
        // Rising indexes are the case that resuming serves: each lookup can go on from the one
        // before. The count is taken after the edit, so a remembered count would show up here as
        // well.
        for (int k = 0; k < count; ++k) {
            char text[8];
            ASSERT_EQ(tree.GetElementByTagName(root, "e", k, &found), 0);
            ASSERT_EQ(tree.GetNodeText(found, text, sizeof text), 0);
            texts += std::string(k ? "," : "") + text;
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(tree.GetElementByTagName(root, "e", count, &found), UnknownError);
    }

    // A document loaded in place of another may reuse the old one's memory.
    DOMTree tree;
    LoadText(&tree, "<R><e>1</e></R>");
    XmlNodeRef root, found;
    ASSERT_EQ(tree.GetDocumentElement(&root), 0);
    ASSERT_EQ(tree.GetElementByTagName(root, "e", 0, &found), 0);
    int count = 0;
    // Lookup and count both run on the old document, so that anything remembered from it exists
    // when the next Load replaces it. A stale count would give 1 instead of 2.
    ASSERT_EQ(tree.CountElementsByTagName(root, "e", &count), 0);
    WriteFile(scratch_.File("in.xml"), "<R><e>2</e><e>3</e></R>");
    ASSERT_EQ(tree.Load(scratch_.File("in.xml").c_str()), 0);
    // The root has to be fetched again, since the earlier reference belongs to the replaced
    // document.
    ASSERT_EQ(tree.GetDocumentElement(&root), 0);
    ASSERT_EQ(tree.CountElementsByTagName(root, "e", &count), 0);
    EXPECT_EQ(count, 2);
}

TEST_F(DomTreeTest, TextIsJoinedAndSetReplacesAllContent) {
    DOMTree tree;
    LoadText(&tree, "<R>ab<i>cd</i><![CDATA[ef]]></R>");
    XmlNodeRef root;
    ASSERT_EQ(tree.GetDocumentElement(&root), 0);
    char text[16];
    // Text is gathered from the element, its child elements and CDATA sections in document order:
    // ab, cd and ef.
    ASSERT_EQ(tree.GetNodeText(root, text, sizeof text), 0);
    EXPECT_STREQ(text, "abcdef");
    // The i element and the CDATA section go away with the old text. The new string is taken as
    // plain text, so its markup characters come out escaped on saving.
    ASSERT_EQ(tree.SetNodeText(root, "A&B <c>"), 0);
    EXPECT_EQ(SaveText(&tree), "<?xml version=\"1.0\"?><R>A&amp;B &lt;c&gt;</R>");
}

TEST_F(DomTreeTest, LongTextIsCutOnACharacterBoundary) {
    DOMTree tree;
    ASSERT_EQ(tree.Create(), 0);
    XmlNodeRef root;
    ASSERT_EQ(tree.NewDocument("R", &root), 0);
    char text[256];
    ASSERT_EQ(tree.SetNodeText(root, std::string(300, 'x').c_str()), 0);
    // The buffer size includes the terminator: 300 bytes into 256 leave 255. Text that is too long
    // is cut and still reported as success.
    ASSERT_EQ(tree.GetNodeText(root, text, sizeof text), 0);
    EXPECT_EQ(std::strlen(text), 255u);
    // 254 ASCII bytes, then a two-byte letter that would end at byte 256.
    ASSERT_EQ(tree.SetNodeText(root, (std::string(254, 'x') + "\xC3\xA9").c_str()), 0);
    // The text is 254 + 2 = 256 bytes and only 255 fit beside the terminator. Cutting there would
    // keep half of the letter, so the whole letter is dropped and 254 bytes remain.
    ASSERT_EQ(tree.GetNodeText(root, text, sizeof text), 0);
    EXPECT_EQ(std::string(text), std::string(254, 'x'));
}

TEST_F(DomTreeTest, AppendFromAnotherDocumentMovesTheNode) {
    DOMTree source, target;
    LoadText(&source, "<S><CutCondition><Name>V</Name></CutCondition></S>");
    DOMTree* targetTree = &target;
    ASSERT_EQ(targetTree->Create(), 0);
    XmlNodeRef targetRoot, sourceRoot, entry, moved;
    ASSERT_EQ(target.NewDocument("T", &targetRoot), 0);
    ASSERT_EQ(source.GetDocumentElement(&sourceRoot), 0);
    ASSERT_EQ(source.GetElementByTagName(sourceRoot, "CutCondition", 0, &entry), 0);
    ASSERT_EQ(target.AppendChildNode(targetRoot, entry, &moved), 0);
    int count = -1;
    // A count of 0 in the source shows that the node was moved, not copied. The saved target shows
    // that its children came along.
    ASSERT_EQ(source.CountElementsByTagName(sourceRoot, "CutCondition", &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(SaveText(&target), "<?xml version=\"1.0\"?><T><CutCondition><Name>V</Name></CutCondition></T>");
}

TEST_F(DomTreeTest, RoundTripKeepsWhitespaceAndAwkwardNames) {
    // Holds what a parser or writer easily changes: blanks at the ends of a text, line breaks
    // between elements, escaped characters, and letters of two and three UTF-8 bytes.
    const std::string text =
        "<?xml version=\"1.0\"?><R version=\"1.00\">\n  <Name>  Vinyl </Name>\n  <Name>A&amp;B &lt;C&gt; "
        "\xC3\xA9\xE6\xBC\xA2</Name>\n</R>";
    DOMTree tree;
    LoadText(&tree, text);
    EXPECT_EQ(SaveText(&tree), text);
    EXPECT_EQ(XmlLint(scratch_.File("out.xml"), false), 0);
    // A second pass over the saved file must change nothing more, so repeated loading and saving
    // does not let a document drift.
    DOMTree again;
    LoadText(&again, ReadFile(scratch_.File("out.xml")));
    EXPECT_EQ(SaveText(&again), text);
}

TEST_F(DomTreeTest, ControlCharactersNeverMakeTheFileUnreadable) {
    DOMTree tree;
    ASSERT_EQ(tree.Create(), 0);
    XmlNodeRef root, name;
    ASSERT_EQ(tree.NewDocument("R", &root), 0);
    // The literal is split because b is a hexadecimal digit: "\x01b" would be read as one longer
    // escape. XML 1.0 does not allow the character U+0001, not even as a reference.
    ASSERT_EQ(tree.AppendNewElement(root, "Name", "a\x01" "b", &name), 0);
    SaveText(&tree);
    // Only well-formedness is required here; how the control character is written or dropped stays
    // open.
    EXPECT_EQ(XmlLint(scratch_.File("out.xml"), false), 0);
}

// A process id that no process has: one that ran and ended.
pid_t EndedProcessId() {
    // The parent waits for the child, because an ended child that nobody has waited for remains a
    // zombie and its id still counts as existing.
    const pid_t child = ::fork();
    // _exit skips exit handlers and the flushing of stdio buffers inherited from the parent, so
    // the child leaves no trace in the test's output.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(DomTreeTest, ASaveRemovesTheTemporariesOfInterruptedSaves) {
    const std::string path = scratch_.File("out.xml");
    // The name is built from the target path, ".tmp-", the id of the writing process and a
    // six-character ending. The id is what lets a later save tell an abandoned file from one in
    // use.
    const std::string stale = path + ".tmp-" + std::to_string(EndedProcessId()) + "-Ab12Cd";
    const std::string running = path + ".tmp-1-Ef34Gh";  // process 1 runs: a save under way
    // This one has an ended process too, so it differs from the stale file only in the target's
    // name. A cleanup that looked at the process alone would delete it.
    const std::string other = scratch_.File("other.xml") + ".tmp-" + std::to_string(EndedProcessId()) + "-Ij56Kl";
    for (const std::string& file : {stale, running, other}) WriteFile(file, "<half");
    DOMTree tree;
    ASSERT_EQ(tree.Create(), 0);
    XmlNodeRef root;
    ASSERT_EQ(tree.NewDocument("R", &root), 0);
    SaveText(&tree);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(other)) << "only the saved file's own temporaries";
}

// Files that must not load: each gives the reading error and stays as it was.
TEST_F(DomTreeTest, BadFilesGiveTheReadingErrorAndStayUntouched) {
    // The Latin-1 case fails because a file without a declaration is read as UTF-8, where the byte
    // E9 must be followed by continuation bytes and here meets "<".
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"malformed", "<R><A>1</B></R>"},
        {"truncated", "<?xml version=\"1.0\"?><RovaCutConditionList version=\"1.00\"><CutCondition><Na"},
        {"not XML", "Speed=30\n"},
        {"Latin-1 bytes claiming nothing", "<R><Name>Caf\xE9</Name></R>"},
        {"bytes invalid in the declared encoding", "<?xml version=\"1.0\" encoding=\"UTF-16LE\"?><R/>"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-none\"?><R/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratch_.File("bad.xml");
        WriteFile(path, c.bytes);
        DOMTree tree;
        ASSERT_EQ(tree.Create(), 0);
        EXPECT_EQ(tree.Load(path.c_str()), XMLFileReadingErr);
        // A failed load must not rewrite or remove the file, so the user's data is still there to
        // be repaired.
        EXPECT_EQ(ReadFile(path), c.bytes);
    }
    DOMTree tree;
    ASSERT_EQ(tree.Create(), 0);
    // A missing file gives the same code as a damaged one; callers cannot tell the two apart by
    // it.
    EXPECT_EQ(tree.Load(scratch_.File("missing.xml").c_str()), XMLFileReadingErr);
}

// Files in another encoding load, and are saved as UTF-8 with a declaration that says so.
TEST_F(DomTreeTest, ForeignEncodingsLoadAndSaveAsUtf8) {
    const std::string utf8 = "<R><Name>\xE3\x83\x93\xE3\x83\x8B\xE3\x83\xBC\xE3\x83\xAB</Name></R>";  // katakana
    const struct {
        const char* encoding;
        // A null pointer means the file gets no declaration, so for UTF-16 the encoding has to be
        // recognised from the bytes themselves.
        const char* declaration;
    } cases[] = {{"SHIFT_JIS", "Shift_JIS"}, {"UTF-16", nullptr}, {"ISO-8859-1", "ISO-8859-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        // ISO-8859-1 has no katakana, so iconv could not convert the common text; this case uses
        // an accented Latin letter instead.
        std::string body = std::string(c.encoding) == "ISO-8859-1" ? "<R><Name>Caf\xC3\xA9</Name></R>" : utf8;
        // The declaration names the target encoding while the text is still UTF-8. It becomes true
        // only after the conversion below.
        std::string source =
            c.declaration ? "<?xml version=\"1.0\" encoding=\"" + std::string(c.declaration) + "\"?>" + body : body;
        WriteFile(scratch_.File("utf8.xml"), source);
        const std::string convert = "iconv -f UTF-8 -t " + std::string(c.encoding) + " '" + scratch_.File("utf8.xml") +
                                    "' > '" + scratch_.File("foreign.xml") + "'";
        // Needs a shell and the iconv program on the machine running the tests.
        ASSERT_EQ(std::system(convert.c_str()), 0);
        DOMTree tree;
        ASSERT_EQ(tree.Create(), 0);
        ASSERT_EQ(tree.Load(scratch_.File("foreign.xml").c_str()), 0);
        // The expected declaration names no encoding, which in XML means UTF-8 for a file without
        // a byte order mark. The original encoding name must not survive, or the saved bytes would
        // be misread.
        EXPECT_EQ(SaveText(&tree), "<?xml version=\"1.0\"?>" + body);
        EXPECT_EQ(XmlLint(scratch_.File("out.xml"), false), 0);
    }
}

TEST_F(DomTreeTest, SaveIsAtomicAndReportsAFolderItCannotWrite) {
    DOMTree tree;
    LoadText(&tree, "<R/>");
    const std::string target = scratch_.File("list.xml");
    // Saving over an existing longer or shorter file must replace it whole, with nothing of
    // "previous" left.
    WriteFile(target, "previous");
    ASSERT_EQ(tree.Save(target.c_str()), 0);
    EXPECT_EQ(ReadFile(target), "<?xml version=\"1.0\"?><R/>");
    // The count depends on what this test has written: LoadText made in.xml, and Save was called
    // directly, so there is no out.xml. Using SaveText here would raise the expected number.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2);  // in.xml and list.xml: no temporary left behind
    // Save does not create missing folders; it reports the failure as FileWriteFailed.
    EXPECT_EQ(tree.Save(scratch_.File("no/such/folder.xml").c_str()), FileWriteFailed);
}

}  // namespace
}  // namespace plexant::testing
