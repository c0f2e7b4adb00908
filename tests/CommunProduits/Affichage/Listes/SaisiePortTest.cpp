/*
 * Checks the entry of a port number at three levels: the validators called directly, the field
 * opened over a label, and the field opened in a grid cell. The entry tests queue their typing
 * first, then call the function that opens the field; the queued step runs while that call waits
 * and ends it with Enter. Results are read from the return value, the port passed by reference and
 * the recorded messages, where each text follows a "|".
 */
#include "CommunProduits/Affichage/Listes/SaisiePort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// Starts with a space because the port is put straight before it, as in "22" + kReserve.
const std::string kReserve =
    " est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de "
    "compatibilité avec d'autres applications.";

// A label on a form to edit ports over; the messages shown recorded.
class SaisiePortTest : public TEtapesModalesEssai {
 protected:
  SaisiePortTest() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 300, 200);
    FFiche->Show();
    FLibelle = CreerComposant<TLabel>(FFiche);
    FLibelle->SetParent(FFiche);
    FLibelle->SetBounds(10, 10, 150, 20);
  }
  // Typed into the running field, then Enter.
  void Taper(QString ATexte) {
    // The step outlives this call, so the text is captured by value; a reference would dangle by
    // the time the field is open.
    Plus([ATexte] {
      auto* champ = dynamic_cast<TCustomEdit*>(TSingletonGestionSaisies::ControleTestEnSaisie());
      // A failed ASSERT leaves just this step, which keeps the lines below from using a null
      // field.
      ASSERT_NE(champ, nullptr);
      // The field may open with the current port in it; selecting it all makes the typed text
      // replace it, so 443 followed by "80 80" does not mix the two.
      champ->SelectAll();
      ::Taper(*champ, ATexte);
      EnvoyerTouche(*champ, Qt::Key_Return);
    });
  }

  TForm* FFiche = nullptr;
  TLabel* FLibelle = nullptr;
  TEnregistrementMessagesEssai FMessages;
};

TEST_F(SaisiePortTest, ReglesDesPortsEtMessagesMontres) {
  const std::vector<uint16_t> interdits{22, 8080};
  struct Cas {
    uint16_t Port;
    bool AccepterReserve;
    bool Interdits;
    bool Resultat;
    std::string Message;  // "" when none is shown
  };
  // The cases sit on the limits: 1023 is the last port that warns and 1024 the first that does
  // not. A reserved port is still accepted, with or without its warning, while a forbidden one is
  // refused even when reserved ports are accepted.
  const Cas cas[] = {
      {0, false, false, false, "0 n'est pas un numéro de port valide."},
      {22, false, false, true, "22" + kReserve},
      {22, true, false, true, ""},
      {22, true, true, false, "Le port 22 n'est pas autorisé dans ce contexte"},
      {1023, false, false, true, "1023" + kReserve},
      {1024, false, false, true, ""},
      {8080, false, true, false, "Le port 8080 n'est pas autorisé dans ce contexte"},
      {65535, false, true, true, ""},
  };
  for (const Cas& c : cas) {
    // The record grows from case to case, so it is emptied for each to compare that case's message
    // alone.
    FMessages.Service->Messages.clear();
    EXPECT_EQ(ValiderPortSaisi(
                  c.Port, c.AccepterReserve, true,
                  c.Interdits ? std::span<const uint16_t>(interdits) : std::span<const uint16_t>()),
              c.Resultat)
        << c.Port;
    EXPECT_EQ(FMessages.Messages(), c.Message.empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{"|" + c.Message})
        << c.Port;
  }

  struct CasTexte {
    const char16_t* Texte;
    bool Resultat;
    uint16_t Port;
    const char16_t* Nettoye;
  };
  // Spaces, the no-break one included, are taken out before the text is read, and the cleaned text
  // comes back even on a refusal. "80 80" becomes 8080, which is refused as forbidden yet still
  // written to the port; 70000 is above the 65535 a uint16_t can hold.
  const CasTexte textes[] = {
      {u" 8 0 ", true, 80, u"80"},
      {u"80 80", false, 8080, u"8080"},
      {u"http", true, 80, u"http"},
      {u"\u00A0443", true, 443, u"443"},
      {u"pas un service", false, 0, u"pasunservice"},
      {u"70000", false, 0, u"70000"},
  };
  for (const CasTexte& c : textes) {
    // A fresh copy for each case, since the validator rewrites the text it is given.
    String texte = c.Texte;
    uint16_t port = 0;
    EXPECT_EQ(ValiderPortTexteSaisi(texte, true, interdits, port, true), c.Resultat)
        << EnUtf8(c.Texte);
    EXPECT_EQ(texte, c.Nettoye);
    // A 0 in the table means that the port is left unchecked, as for a name or number that gives
    // none.
    if (c.Port) {
      EXPECT_EQ(port, c.Port) << EnUtf8(c.Texte);
    }
  }
}

TEST_F(SaisiePortTest, SaisieEnTexteEtEnNombre) {
  uint16_t port = 443;
  TypeToucheDeValidation touche = tvAucune;
  Taper("80 80");
  EXPECT_TRUE(SaisirPort(port, FLibelle, {0, 0, 150, 20}, touche, true, false, true, false, {}));
  EXPECT_EQ(port, 8080);
  EXPECT_EQ(touche, tvRetour);

  // 0 passes unchecked when not mandatory; mandatory, it is refused with its message.
  Taper("0");
  EXPECT_TRUE(SaisirPort(port, FLibelle, {0, 0, 150, 20}, touche, false, false, true, false, {}));
  EXPECT_EQ(port, 0);
  EXPECT_TRUE(FMessages.Messages().empty());
  Taper("0");
  // Same typed 0 and same arguments as the call before, except for the last bool, which turns the
  // acceptance into a refusal.
  EXPECT_FALSE(SaisirPort(port, FLibelle, {0, 0, 150, 20}, touche, false, false, true, true, {}));
  EXPECT_EQ(FMessages.Messages(),
            std::vector<std::string>{"|0 n'est pas un numéro de port valide."});

  // A reserved port is taken with its warning.
  FMessages.Service->Messages.clear();
  Taper("22");
  EXPECT_TRUE(SaisirPort(port, FLibelle, {0, 0, 150, 20}, touche, false, false, true, true, {}));
  EXPECT_EQ(port, 22);
  EXPECT_EQ(FMessages.Messages(), std::vector<std::string>{"|22" + kReserve});
  // Fails if a queued entry was not used, which would mean that one of the calls returned without
  // opening its field.
  EXPECT_TRUE(EtapesFinies());
}

// In a cell, reserved ports pass and the forbidden ones are refused with their message.
TEST_F(SaisiePortTest, SaisieDansUneCellule) {
  THoteListeEssai hote;
  TVeskListe* grille = GrilleSurFiche(100, &hote);
  grille->SetDefaultRowHeight(24);
  grille->SetRowCount(3);
  grille->StockerAgencement();
  grille->CommencerEditionCellule({1, 1});
  const std::vector<uint16_t> interdits{8080};
  uint16_t port = 0;
  TypeToucheDeValidation touche = tvAucune;
  // Port 21 lies below 1024 and would warn in the validator's default case; here it must pass
  // without a message, its spaces removed.
  Taper(" 2 1");
  EXPECT_TRUE(SaisirPortDansCellule(port, grille, touche, interdits));
  EXPECT_EQ(port, 21);
  EXPECT_TRUE(FMessages.Messages().empty());
  Taper("8080");
  EXPECT_FALSE(SaisirPortDansCellule(port, grille, touche, interdits));
  EXPECT_EQ(FMessages.Messages(),
            std::vector<std::string>{"|Le port 8080 n'est pas autorisé dans ce contexte"});
  EXPECT_TRUE(EtapesFinies());
}

}  // namespace
