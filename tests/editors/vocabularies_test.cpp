#include "editors/vocabularies.h"

#include <gtest/gtest.h>

namespace panlink {
namespace {

TEST(Vocabularies, numberedAndPlainForms) {
    const VocabularyContext tarn4{kind::TarnV4};
    const VocabularyContext tarn6{kind::TarnV6};
    // The numbered form puts the code before the text: 3 becomes "3: EOL".
    EXPECT_EQ(vocabularyText(Vocabulary::LineType, 3, tarn4, VocabularyForm::Numbered), "3: EOL");
    EXPECT_EQ(vocabularyText(Vocabulary::LineType, 3, tarn4), "EOL");
    EXPECT_EQ(vocabularyText(Vocabulary::LineType, 6, tarn4), "Błędna wartość");
    EXPECT_EQ(vocabularyText(Vocabulary::TarnReaction, 6, tarn4), "Licznikowa L2");
    // Code 20 is past the Tarn 4 reaction list but named for Tarn 6, so the kind decides; 21 is
    // past both lists.
    EXPECT_EQ(vocabularyText(Vocabulary::TarnReaction, 20, tarn4), "???");
    EXPECT_EQ(vocabularyText(Vocabulary::TarnReaction, 20, tarn6, VocabularyForm::Numbered),
              "20: Wejścia/Wyjścia finalna");
    EXPECT_EQ(vocabularyText(Vocabulary::TarnReaction, 21, tarn6), "???");
    EXPECT_EQ(vocabularyText(Vocabulary::VelaReaction, 6, {kind::Vela}), "24H SABOTAŻ ");
    EXPECT_EQ(vocabularyText(Vocabulary::TarnOutputFunction, 10, tarn4), "Alarm \"PRZYMUS\"");
    EXPECT_EQ(vocabularyText(Vocabulary::TarnOutputFunction, 38, tarn4), "Awaria wejścia");
    // The same code 38 reads differently for MiraPlus, so output-function texts depend on the
    // kind.
    EXPECT_EQ(vocabularyText(Vocabulary::TarnOutputFunction, 38, {kind::MiraPlus}), "Niewykorzystane");
    EXPECT_EQ(vocabularyText(Vocabulary::TarnOutputFunction, 42, tarn4), "???");
    // For Vela, the revision in the context changes the text for code 1 between revisions 7 and 8.
    EXPECT_EQ(vocabularyText(Vocabulary::VelaOutputFunction, 1, {kind::Vela, 7}), "Alarm do skasowania");
    EXPECT_EQ(vocabularyText(Vocabulary::VelaOutputFunction, 1, {kind::Vela, 8}), "Alarm włamaniowy");
    // Timer and transmission-format codes are numbered in hex: 11 is B, 13 is 0D and 141 is 8D.
    EXPECT_EQ(vocabularyText(Vocabulary::TarnTimerFunction, 11, tarn4, VocabularyForm::Numbered),
              "B: Dozór str. D");
    EXPECT_EQ(vocabularyText(Vocabulary::TarnTimerFunction, 3, tarn4), "Wyjście 3");
    EXPECT_EQ(vocabularyText(Vocabulary::MiraTimerFunction, 6, {kind::MiraPlus}), "Niewykorz.");
    EXPECT_EQ(vocabularyText(Vocabulary::TransmissionFormat, 13, tarn6, VocabularyForm::Numbered),
              "0D: Telim");
    // Code 13 means Telim for Tarn 6 but has another text for Tarn 4.
    EXPECT_EQ(vocabularyText(Vocabulary::TransmissionFormat, 13, tarn4), "Nie programować");
    EXPECT_EQ(vocabularyText(Vocabulary::TransmissionFormat, 141, tarn6, VocabularyForm::Numbered),
              "8D: Telim (bez tonu)");
    EXPECT_EQ(vocabularyText(Vocabulary::TransmissionFormat, 16, tarn6), "???");
}

TEST(Vocabularies, pickListsDependOnTheKind) {
    EXPECT_EQ(vocabularyCodes(Vocabulary::TarnReaction, {kind::TarnV4}).size(), 20u);
    // Tarn 6 offers one reaction more than Tarn 4, matching code 20, which only Tarn 6 names.
    EXPECT_EQ(vocabularyCodes(Vocabulary::TarnReaction, {kind::TarnV6}).size(), 21u);
    EXPECT_EQ(vocabularyCodes(Vocabulary::TransmissionFormat, {kind::TarnV5}).size(), 16u);
    // The Tarn 6 format list ends with 141, so the list is not a plain run of consecutive codes.
    EXPECT_EQ(vocabularyCodes(Vocabulary::TransmissionFormat, {kind::TarnV6}).back(), 141);
    EXPECT_EQ(vocabularyCodes(Vocabulary::TarnOutputFunction, {kind::TarnV6}).size(), 42u);
    EXPECT_EQ(vocabularyCodes(Vocabulary::TelimMessage, {kind::TarnV6}).size(), 24u);
    // Both the plain text and the numbered form are accepted, and an unknown text gives an empty
    // result.
    EXPECT_EQ(vocabularyCode(Vocabulary::TarnOutputFunction, "Gong", {kind::TarnV4}), 11);
    EXPECT_EQ(vocabularyCode(Vocabulary::LineType, "2: NO", {kind::TarnV4}), 2);
    EXPECT_FALSE(vocabularyCode(Vocabulary::LineType, "NOPE", {kind::TarnV4}));
}

TEST(Vocabularies, telimMessagesCarryTheirCode) {
    EXPECT_EQ(vocabularyText(Vocabulary::TelimMessage, 0x31, {kind::TarnV6}), "Feuer          S1 31");
    EXPECT_EQ(vocabularyText(Vocabulary::TelimMessage, 0x4B, {kind::TarnV6}), "Klar              4B");
    EXPECT_EQ(vocabularyText(Vocabulary::TelimMessage, 0x99, {kind::TarnV6}), "");
}

}  // namespace
}  // namespace panlink
