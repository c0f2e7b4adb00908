/*
 * Checks what reaches the user when printing fails, and that a saved font is restored. Each
 * failure is thrown, caught as the base Exception and passed to TExceptionImpression::Traiter,
 * whose answer and displayed messages are compared with a table. Other tests check the message
 * texts, cloning and the scoped font saver.
 */
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"

namespace {

TEST(ExceptionsImpression, WhatTheUserSeesOfEachFailure) {
  struct TCas {
    const char* Nom;
    std::function<void()> Lever;
    // The answer expected from Traiter. It can be true with no message at all, as for an
    // interruption or an error already shown.
    bool Traitee;
    std::vector<std::string> Messages;
  };
  const std::vector<TCas> cas = {
      {"no room, no details",
       [] { throw EExceptionImpressionImpossibleEspace(u""); },
       true,
       {"Impression impossible !|Espace trop restreint sur la page."}},
      {"no room, with details",
       [] { throw EExceptionImpressionImpossibleEspace(u"Bloc 3"); },
       true,
       {"Impression impossible !|Espace trop restreint sur la page.\r\nBloc 3"}},
      {"plain exception", [] { throw Exception(u"autre"); }, false, {}},
      {"printing base class", [] { throw EExceptionImpression(u"base"); }, false, {}},
      {"silent abort", [] { throw EAbortImpression(u"arrêt"); }, false, {}},
      {"interruption", [] { throw EExceptionImpressionInterruption(u"stop"); }, true, {}},
      {"already shown", [] { throw EExceptionImpressionErreur(u"vu"); }, true, {}},
      {"no data",
       [] { throw EExceptionImpressionAucuneDonnee(); },
       true,
       {"|Aucune donnée à imprimer !"}},
      {"announced", [] { throw EExceptionImpressionAnnoncee(u"Annonce"); }, true, {"|Annonce"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Created afresh for each case and before the throw, so it holds the messages of that case
    // alone.
    TEnregistrementMessagesEssai messages;
    try {
      c.Lever();
    } catch (const Exception& AErreur) {
      // Caught by reference, so the real class is still there for Traiter to tell apart.
      EXPECT_EQ(TExceptionImpression::Traiter(AErreur), c.Traitee);
    }
    EXPECT_EQ(messages.Messages(), c.Messages);
  }
}

TEST(ExceptionsImpression, MessagesOfTheRecipientsAndRefusals) {
  EXPECT_EQ(EnUtf8(EExceptionImpressionAucunDestinataireValide(3).Message()),
            "Aucun destinataire valide pour le type de sortie sélectionné (0/3)\r\n"
            "Consultez l'aperçu pour plus de détails");
  // With no reasons given, the text still ends with the line break that would precede them.
  EXPECT_EQ(EnUtf8(EExceptionImpressionToutesSourcesIncompatibles({}).Message()),
            "Aucune donnée à imprimer !\r\n");
  const std::vector<String> raisons = {u"Liste vide", u"Format refusé"};
  EXPECT_EQ(EnUtf8(EExceptionImpressionToutesSourcesIncompatibles(raisons).Message()),
            "Aucune donnée à imprimer !\r\nListe vide\r\nFormat refusé");
  // The class survives a clone and a re-raise.
  const std::unique_ptr<Exception> copie = EExceptionImpressionAucuneDonnee().Cloner();
  // The clone is held through a base pointer. Relancer must throw the real class, whereas throwing
  // the dereferenced pointer would slice it down to Exception.
  EXPECT_THROW(copie->Relancer(), EExceptionImpressionAucuneDonnee);
}

TEST(ExceptionsImpression, SavedFontComesBackWhateverTheDrawingChanged) {
  TBitmap bitmap;
  TFont* police = bitmap.GetCanvas()->GetFont();
  police->SetPixelsPerInch(600);
  police->SetSize(10);
  police->SetColor(clNavy);
  {
    // Needs a name: an unnamed temporary would be destroyed, and the font restored, before the
    // changes below. The restoring happens at the closing brace.
    const TFontSauvegarde sauvegarde(police);
    police->SetColor(clRed);
    police->SetSize(30);
    police->SetStyle(fsBold | fsItalic);
    police->SetPixelsPerInch(96);
  }
  EXPECT_EQ(police->GetColor(), clNavy);
  EXPECT_EQ(police->GetPixelsPerInch(), 600);
  EXPECT_EQ(police->GetSize(), 10);
  EXPECT_EQ(police->GetStyle(), 0);
}

}  // namespace
