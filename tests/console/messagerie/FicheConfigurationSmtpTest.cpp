/*
 * Checks the SMTP settings dialog: its menu of sending profiles, the validation that lets it
 * close, and its layout at two resolutions. A small in-memory service supplies the profiles or
 * fails on demand, and the shared fixture prepares and shows the form with it. The tests then call
 * the form's own handlers directly, without a modal loop, and read the results from its frame, its
 * menu and ModalResult.
 */
#include "console/messagerie/FicheConfigurationSmtp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "tests/console/messagerie/ConfigurationSmtpEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace FicheConfigurationSmtpEssai {

using namespace configuration_smtp_essai;

// The server's profiles, given in its own order, or its failure.
class TProfilsEssai final : public TImplemente<TObjetInterfacable, IServiceProfilsMessagerie> {
 public:
  explicit TProfilsEssai(TArrayProfilMessagerie AProfils)
      : TImplemente(true), FProfils(std::move(AProfils)) {}
  TArrayProfilMessagerie RecupererListe() override {
    // Tested at each call, so a test can switch the failure on after the service has been created.
    if (Echec) throw Exception(u"Service indisponible");
    return FProfils;
  }
  // The three writing methods do nothing: the interface requires them, but these tests only read
  // the list.
  void AjouterProfil(const TypeProfilMessagerie&) override {}
  void ModifierProfil(const String&, const TypeProfilMessagerie&) override {}
  void SupprimerProfil(const String&) override {}

  bool Echec = false;

 private:
  TArrayProfilMessagerie FProfils;
};

// The name also serves as the identifier. Config supplies the other settings, and only its server
// name is then replaced.
TypeProfilMessagerie Profil(const char16_t* ANom, const char16_t* AServeur, uint16_t APort) {
  TypeProfilMessagerie profil{ANom, ANom, Config(APort, false)};
  profil.ConfigSmtp.NomServeur = AServeur;
  return profil;
}

class FicheConfigurationSmtp : public TConfigurationSmtpEssai {
 protected:
  // Deliberately out of order, with accents and a lower-case initial. A comparison of character
  // codes would give Administration, Zèbre, élèves, since é comes after Z, so only a locale-aware
  // sort gives the order expected below.
  const IPtr<TProfilsEssai> FProfils = CreerReference<TProfilsEssai>(TArrayProfilMessagerie{
      Profil(u"Zèbre", u"smtp.zebre.test", 465), Profil(u"élèves", u"smtp.eleves.test", 587),
      Profil(u"Administration", u"smtp.admin.test", 25)});
};

TEST_F(FicheConfigurationSmtp, ProfilesSortedInTheMenuFillTheFrame) {
  TFicheConfigurationSmtp& fiche = Fiche(ParametresEssai(25), FProfils);
  EXPECT_EQ(fiche.GetCaption(), u"Paramètres du serveur SMTP");
  EXPECT_EQ(fiche.btnRecuperationProfils->GetCaption(), u"Récupérer un profil d'envoi d'e-mails");
  EXPECT_TRUE(fiche.pnlProfilsMessagerie->GetVisible());
  fiche.ConstruireMenuProfils();
  // The user's locale orders them, accents and case included.
  const TMenuItem* items = fiche.popupChoixProfil->GetItems();
  std::vector<String> noms;
  for (int32_t i = 0; i < items->GetCount(); ++i) noms.push_back(items->GetItems(i)->Caption);
  EXPECT_EQ(noms, (std::vector<String>{u"Administration", u"élèves", u"Zèbre"}));
  // Built again, the menu holds each profile once.
  fiche.ConstruireMenuProfils();
  ASSERT_EQ(fiche.popupChoixProfil->GetItems()->GetCount(), 3);
  // Position 2 is Zèbre in the sorted menu but Administration, on port 25, in the service's list.
  // Getting port 465 proves that the item leads to its own profile and not to the one at the same
  // rank.
  fiche.ProfilChoisi(fiche.popupChoixProfil->GetItems()->GetItems(2));
  EXPECT_EQ(fiche.Frame->EditSmtp->GetText(), u"smtp.zebre.test");
  EXPECT_EQ(fiche.GetConfigSmtp().PortTcpServeur, 465);
}

TEST_F(FicheConfigurationSmtp, NoProfileButtonWithoutProfiles) {
  // Three ways to have no profile: no service at all, a service that throws, and an empty list.
  // The failure is absorbed without a message, so the form stays usable.
  EXPECT_FALSE(Fiche(ParametresEssai(25)).pnlProfilsMessagerie->GetVisible());
  FProfils->Echec = true;
  EXPECT_FALSE(Fiche(ParametresEssai(25), FProfils).pnlProfilsMessagerie->GetVisible());
  EXPECT_TRUE(FMessages.Service->Messages.empty());
  const IPtr<TProfilsEssai> aucun = CreerReference<TProfilsEssai>(TArrayProfilMessagerie{});
  EXPECT_FALSE(Fiche(ParametresEssai(25), aucun).pnlProfilsMessagerie->GetVisible());
}

TEST_F(FicheConfigurationSmtp, ClosesWithOkOnlyOnceValid) {
  TypeParametresSmtp parametres = ParametresEssai(25);
  parametres.ConfigSmtp.NomServeur.clear();
  TFicheConfigurationSmtp& fiche = Fiche(parametres);
  fiche.btnValiderClick(nullptr);
  // A refused validation leaves ModalResult at mrNone, which would keep a modal form open, and
  // shows a single message. The same form then accepts the corrected name.
  EXPECT_EQ(fiche.ModalResult, mrNone);
  EXPECT_EQ(FMessages.Service->Messages.size(), 1u);
  fiche.Frame->EditSmtp->SetText(u"smtp.lycee.test");
  fiche.btnValiderClick(nullptr);
  EXPECT_EQ(fiche.ModalResult, mrOk);
  EXPECT_EQ(fiche.GetConfigSmtp().NomServeur, u"smtp.lycee.test");
}

// Grabs of the form with its profile button, password then OAuth kinds, at both dpi.
TEST_F(FicheConfigurationSmtp, Grabs) {
  for (const int32_t dpi : {96, 144}) {
    TypeParametresSmtp parametres = ParametresEssai(587, true);
    parametres.ConfigSmtp.NomServeur = u"smtp.gmail.com";
    TFicheConfigurationSmtp& fiche = Fiche(parametres, FProfils);
    Capturer(fiche, "configuration-smtp", dpi);
    // Every row within the form.
    const TFrameParametresMessagerie& frame = *fiche.Frame;
    // Top plus height gives the bottom edge of the authentication panel; past the client height of
    // the group box, its last rows would be cut off.
    EXPECT_LE(frame.pnAuthentification->GetTop() + frame.pnAuthentification->GetHeight(),
              frame.gbConfig->GetClientHeight());
    fiche.Frame->rbOAuth->SetChecked(true);
    Capturer(fiche, "configuration-smtp-oauth", dpi);
    // Freed in each pass, so the next resolution starts from a new form with the password kind
    // selected.
    Detruire(&fiche);
  }
}

}  // namespace FicheConfigurationSmtpEssai
