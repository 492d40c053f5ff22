// Every text docs/protocol.md says the server sends a player at the lobby, the clubs, the
// Teen Patti table, the Rummy table and the daily rewards is in every shipped pack, and the
// Hindi pack shows it translated.
#include "client/services/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace client {
namespace {

// The sections whose texts the packs carry.
const char* const kSections[] = {"12.", "13.", "14.", "15.", "16."};

// Words the document writes for a text's variable parts, with a value the server could send.
struct Placeholder {
    const char* word;
    const char* sample;
};
const Placeholder kPlaceholders[] = {{"NAME", "ravi_07"}, {"MIN", "20"}, {"MAX", "400"},
                                     {"N", "35.50"},      {"B", "50"},   {"CARD", "7_3"},
                                     {"D", "3"}};

// Quoted text in those sections that names no text the server sends.
const std::set<std::string> kNotSent = {
    "YYYY-MM-DD HH:MM:SS", "Scene values", "Dummy 2", "Dummy 3", "Bot N", "The result"};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The named sections of the document, their lines joined by spaces so that a text the
// document wraps reads whole.
std::string Sections(const std::string& document) {
    std::string joined;
    bool inside = false;
    std::istringstream lines(document);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("## ", 0) == 0) {
            inside = false;
            for (const char* section : kSections)
                inside = inside || line.rfind(std::string("## ") + section, 0) == 0;
        }
        if (inside)
            joined += line + " ";
    }
    return joined;
}

bool IsPlaceholder(const std::string& word) {
    for (const Placeholder& p : kPlaceholders) {
        if (word == p.word)
            return true;
    }
    return false;
}

// The sentences in double quotes: they start with a capital and hold a space (keys and
// values of the wire do not). A placeholder may be quoted within one (Unknown variation
// "NAME"), so such inner quotes are kept as part of the text.
std::vector<std::string> QuotedSentences(const std::string& text) {
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close != std::string::npos && IsPlaceholder(text.substr(i + 1, close - i - 1))) {
                kept += '\x01' + text.substr(i + 1, close - i - 1) + '\x01';
                i = close;
                continue;
            }
        }
        kept += text[i];
    }
    std::vector<std::string> sentences;
    std::set<std::string> seen;
    std::size_t open = kept.find('"');
    while (open != std::string::npos) {
        const std::size_t close = kept.find('"', open + 1);
        if (close == std::string::npos)
            break;
        std::string quoted = kept.substr(open + 1, close - open - 1);
        for (char& c : quoted) {
            if (c == '\x01')
                c = '"';
        }
        if (!quoted.empty() && std::isupper(static_cast<unsigned char>(quoted[0])) &&
            quoted.find(' ') != std::string::npos && !kNotSent.count(quoted) &&
            seen.insert(quoted).second)
            sentences.push_back(quoted);
        open = kept.find('"', close + 1);
    }
    return sentences;
}

// A documented text as a pack key ("{0}", "{1}"... for its placeholders, in order) and as
// the server could send it (sample values in their places).
struct Text {
    std::string key;
    std::string sent;
};

Text Spelled(const std::string& documented) {
    Text text;
    int next = 0;
    std::size_t i = 0;
    while (i < documented.size()) {
        std::size_t end = i;
        while (end < documented.size() && std::isalnum(static_cast<unsigned char>(documented[end])))
            ++end;
        if (end == i) {
            text.key += documented[i];
            text.sent += documented[i];
            ++i;
            continue;
        }
        const std::string word = documented.substr(i, end - i);
        const Placeholder* placeholder = nullptr;
        for (const Placeholder& p : kPlaceholders) {
            if (word == p.word)
                placeholder = &p;
        }
        text.key += placeholder ? '{' + std::to_string(next++) + '}' : word;
        text.sent += placeholder ? placeholder->sample : word;
        i = end;
    }
    return text;
}

class DocumentedServerTextsTest : public engine::EngineFixture {
protected:
    // The shipped packs, with no language list to download.
    DocumentedServerTextsTest() {
        engine::GameObject* object = engine::GameObject::Create("Localization");
        object->SetActive(false);
        object->AddComponent<Localization>();
        Localization::downloadableLanguagesAddress = "http://127.0.0.1:1/none";
        object->SetActive(true);
    }
};

TEST_F(DocumentedServerTextsTest, TheDocumentNamesTheTextsOfItsSections) {
    const std::vector<std::string> texts =
        QuotedSentences(Sections(ReadFile(MARIGOLDS_PROTOCOL_DOC)));
    // A few from each section, so a document the reading no longer finds fails here.
    for (const char* expected :
         {"No such table", "Only the club's manager can do this", "No join request from NAME waits",
          "It is not your turn", "Too many declaration checks, wait a moment"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    }
    EXPECT_GT(texts.size(), 50u);
}

TEST_F(DocumentedServerTextsTest, EveryPackHasEveryDocumentedTextAndHindiTranslatesIt) {
    const std::vector<std::string> texts =
        QuotedSentences(Sections(ReadFile(MARIGOLDS_PROTOCOL_DOC)));
    for (const std::string& documented : texts) {
        const Text text = Spelled(documented);
        SCOPED_TRACE(documented);
        for (const char* language : {"En-IN", "Hi-IN"}) {
            ASSERT_EQ(Localization::languagesDictionary.count(language), 1u);
            EXPECT_TRUE(Localization::languagesDictionary[language].strings.contains(text.key))
                << language << " has no \"" << text.key << "\"";
        }
        Localization::SetCurrentLanguage("En-IN");
        EXPECT_EQ(Localization::ServerText(text.sent), text.sent);
        Localization::SetCurrentLanguage("Hi-IN");
        const std::string shown = Localization::ServerText(text.sent);
        EXPECT_NE(shown, text.sent) << "shown untranslated in Hindi";
        for (const Placeholder& p : kPlaceholders) {
            if (text.sent.find(p.sample) != std::string::npos) {
                EXPECT_NE(shown.find(p.sample), std::string::npos) << "Hindi drops " << p.sample;
            }
        }
    }
}

} // namespace
} // namespace client
