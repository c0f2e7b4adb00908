/*
 * Checks how the console edits the relay's dynamic options: the relay's XML text is read into the
 * console's option wrappers, an editor shows them, and if it validates, the text is sent back with
 * the options to save and the files to delete. Most tests use a scripted service and an editor
 * that notes what it is shown; the last one runs the same path twice against a real relay to see
 * that the change was kept.
 */
#include "console/application/GestionOptionsDynamiques.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Application/OptionsWrapperCommunProduits.h"
#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASOptionsDynamiquesServeur.h"
#include "tests/Support/Support.h"
#include "tests/console/application/EntitesEssai.h"
#include "tests/console/application/RelaisLogueEssai.h"
#include "tests/console/application/ServeurServicesEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace GestionOptionsDynamiquesEssai {

// One integer option whose default the test gives.
class TOptionsDynamiquesEntier final : public TOptionsWrapper {
 public:
  // Reinitialiser comes last, once the name, value and default are set. The class is final, so a
  // virtual call made from here reaches the DeclarerOptions below.
  TOptionsDynamiquesEntier(StringView ANom, int32_t ADefaut) : Valeur(ADefaut), FDefaut(ADefaut) {
    FNom = String(ANom);
    Reinitialiser();
  }
  void DeclarerOptions(bool ARedeclaration) override {
    DeclarerInteger(u"Valeur", Valeur, FDefaut, u"une valeur", ARedeclaration);
  }

  // Public so that the test's editor can read it directly.
  int32_t Valeur;

 private:
  const int32_t FDefaut;
};

// The relay's side: the text it gives, and what it was sent.
class TOptionsDynamiquesScriptees final
    : public TImplemente<TObjetInterfacable, IServiceASOptionsDynamiquesServeur> {
 public:
  TOptionsDynamiquesScriptees() : TImplemente(true) {}

  String GetFluxXML() override { return Flux; }
  // Only keeps what was sent; Flux is untouched, so a later read would still give the text set by
  // the test.
  void SetFluxXML(const String& AFluxXML, const std::vector<String>& AOptionsASauvegarder,
                  const std::vector<String>& AFichiersOptionsASupprimer) override {
    Envois.push_back({AFluxXML, AOptionsASauvegarder, AFichiersOptionsASupprimer});
  }

  // The field order is the one SetFluxXML fills by position.
  struct TEnvoi {
    String Flux;
    std::vector<String> ASauvegarder;
    std::vector<String> ASupprimer;
  };
  String Flux;
  std::vector<TEnvoi> Envois;
};

// The text of wrappers named as given, each holding its value.
String FluxDe(std::initializer_list<std::pair<const char16_t*, int32_t>> AGroupes) {
  // Owns the wrappers while the second vector lends them as bare pointers; both must last until
  // the text is made.
  std::vector<std::unique_ptr<TOptionsDynamiquesEntier>> wrappers;
  std::vector<TOptionsWrapper*> pointeurs;
  for (const auto& [nom, valeur] : AGroupes) {
    // The value is passed as the default, which is also the starting value: {Connus, 40} gives a
    // wrapper already holding 40.
    wrappers.push_back(std::make_unique<TOptionsDynamiquesEntier>(nom, valeur));
    pointeurs.push_back(wrappers.back().get());
  }
  return OptionsDynamiquesEnXml(pointeurs, true);
}

class GestionOptionsDynamiques : public EntitesEssai {
 protected:
  GestionOptionsDynamiques() { FServeur->Publier<IServiceASOptionsDynamiquesServeur>(FRelais); }

  // The console's wrappers "Connus" (default 1) and "Absents" (default 2) under an editor that
  // notes the title and the values it is shown, then answers AValider with the two lists.
  std::unique_ptr<TGestionOptionsDynamiques> Creer(bool AValider) {
    std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
    wrappers.push_back(std::make_unique<TOptionsDynamiquesEntier>(u"Connus", 1));
    wrappers.push_back(std::make_unique<TOptionsDynamiquesEntier>(u"Absents", 2));
    // Takes ownership of the wrappers and lends them to the editor. The editor captures the
    // fixture, so the result must not outlive the test.
    return std::make_unique<TGestionOptionsDynamiques>(
        *FServeur, std::move(wrappers),
        [this, AValider](std::span<TOptionsWrapper* const> AWrappers, StringView ATitre,
                         std::vector<String>& AASauvegarder, std::vector<String>& AASupprimer) {
          // Builds one journal entry per showing, such as "Options dynamique du serveur Connus=40
          // Absents=2".
          std::string vu = EnUtf8(ATitre);
          for (TOptionsWrapper* wrapper : AWrappers)
            vu += " " + EnUtf8(wrapper->Nom()) + "=" +
                  std::to_string(static_cast<TOptionsDynamiquesEntier*>(wrapper)->Valeur);
          FJournal.push_back(vu);
          // Both lists are filled even when the answer will be false, so a test where nothing is
          // sent depends on the answer alone.
          AASauvegarder = {u"Connus"};
          AASupprimer = {u"Absents"};
          return AValider;
        });
  }

  const IPtr<TServeurServicesEssai> FServeur = CreerEntiteAdministrable<TServeurServicesEssai>();
  const IPtr<TOptionsDynamiquesScriptees> FRelais = CreerReference<TOptionsDynamiquesScriptees>();
};

class GestionOptionsDynamiquesRelais : public RelaisLogueEssai {
 protected:
  // The relay's common options read into the console's copy of them, shown to AEditeur.
  void Charger(const TypeEditeurOptions& AEditeur) {
    // Built anew on each call, so a second load shows what the relay holds and not what the
    // previous editor left behind.
    std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
    wrappers.push_back(std::make_unique<TOptionsWrapperCommunProduitsAS>());
    // The manager is a temporary that owns the wrappers: an editor must not keep pointers to them
    // after it returns.
    TGestionOptionsDynamiques(*FServeur, std::move(wrappers), AEditeur).ChargerOptionsServeur();
  }
  // The option of the copy ending with ANom; -1 when none.
  static int32_t Option(const TOptionsWrapper& AWrapper, StringView ANom) {
    // Paths are compared by their ending, so the caller need not know what precedes the name; the
    // first match wins.
    for (int32_t i = 0; i < AWrapper.NbOptions(); ++i)
      if (AWrapper.CheminOption(i).ends_with(ANom)) return i;
    return -1;
  }
};

TEST_F(GestionOptionsDynamiques, TheKnownGroupsAreReadEditedAndSentBackWithTheTwoLists) {
  // The unknown group comes first, so reading must go on past it to find Connus.
  FRelais->Flux = FluxDe({{u"Inconnus", 30}, {u"Connus", 40}});
  const auto gestion = Creer(true);
  gestion->ChargerOptionsServeur();

  // The unknown group skipped, the group not sent keeping its default.
  EXPECT_EQ(FJournal, (TJournalEntite{"Options dynamique du serveur Connus=40 Absents=2"}));
  ASSERT_EQ(FRelais->Envois.size(), 1u);
  const auto& envoi = FRelais->Envois[0];
  // What goes back is the console's groups, not the text received: Inconnus is gone and Absents is
  // there with its default 2, though the relay never sent it.
  EXPECT_EQ(envoi.Flux, FluxDe({{u"Connus", 40}, {u"Absents", 2}}));
  EXPECT_EQ(envoi.ASauvegarder, (std::vector<String>{u"Connus"}));
  EXPECT_EQ(envoi.ASupprimer, (std::vector<String>{u"Absents"}));
}

TEST_F(GestionOptionsDynamiques, NothingIsSentUnlessTheEditorValidates) {
  FRelais->Flux = FluxDe({{u"Connus", 40}});
  Creer(false)->ChargerOptionsServeur();
  // The editor was shown once, so the empty list below comes from its refusal and not from a load
  // that stopped early.
  EXPECT_EQ(FJournal.size(), 1u);
  EXPECT_TRUE(FRelais->Envois.empty());

  // The options page in selection mode, cancelled: nothing goes to the relay.
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  wrappers.push_back(std::make_unique<TOptionsDynamiquesEntier>(u"Connus", 1));
  String titre;
  // Plays the user from a message handler, because ChargerOptionsServeur does not return while the
  // options page is open.
  HWND etape = AllocateHWnd([&](TMessage& AMessage) {
    if (AMessage.Msg != WM_USER) return;
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* page = dynamic_cast<TKzFicheParametrageVesk*>(Screen()->GetForms(i))) {
        titre = page->GetCaption();
        // Saving before cancelling checks that a save alone does not count as validation.
        page->BtnSave->Click();
        page->BtnAnnuler->Click();
      }
  });
  // Posted, not sent: the message waits in the queue until the page's message loop takes it,
  // whereas a direct send would run the handler before the page exists.
  PostMessage(etape, WM_USER, 0, 0);
  // No editor is given, so the manager opens the real options page.
  TGestionOptionsDynamiques(*FServeur, std::move(wrappers)).ChargerOptionsServeur();
  DeallocateHWnd(etape);
  // Proves that the handler found the page; without it, the check on the sends could pass with
  // nothing having been clicked.
  EXPECT_EQ(titre, u"Options dynamique du serveur");
  EXPECT_TRUE(FRelais->Envois.empty());
}

TEST_F(GestionOptionsDynamiques, ATextWithoutDocumentElementRaisesAndShowsNothing) {
  // In order: an empty text, one that is not XML, a declaration with no element, and a root
  // element left unclosed.
  for (const char16_t* flux : {u"", u"pas du xml", u"<?xml version=\"1.0\"?>", u"<root>"}) {
    SCOPED_TRACE(EnUtf8(flux));
    FRelais->Flux = flux;
    EXPECT_THROW(Creer(true)->ChargerOptionsServeur(), EDOMError);
  }
  // Checked after the loop, so it holds for the four texts: the error comes before the editor is
  // shown.
  EXPECT_TRUE(FJournal.empty());
  EXPECT_TRUE(FRelais->Envois.empty());
}

TEST_F(GestionOptionsDynamiques, WithoutTheRelaysServiceTheCommandFails) {
  // Undoes the publication made by the fixture's constructor.
  FServeur->Retirer(IServiceASOptionsDynamiquesServeur::IID);
  EXPECT_RAISES_MESSAGE(Creer(true)->ChargerOptionsServeur(), EProxyNonRecense_GraveNePasIgnorer,
                        u"Service non recensé " + IServiceASOptionsDynamiquesServeur::IID.Texte());
  EXPECT_TRUE(FJournal.empty());
}

TEST_F(GestionOptionsDynamiquesRelais, TheRelaysGroupIsReadEditedAndSentBack) {
  TRelaisAdministreEssai relais("options-dynamiques");
  ASSERT_TRUE(ConnecterEtLoguer(relais));
  const char16_t* const option = u"MontrerErreurCalculMoyenne";
  std::vector<std::string> vus;
  // The relay's second group has no wrapper here: skipped. The option flipped and validated.
  Charger([&](std::span<TOptionsWrapper* const> AWrappers, StringView, std::vector<String>&,
              std::vector<String>&) {
    // EXPECT and not ASSERT, since a fatal assertion returns void and this lambda returns a bool.
    EXPECT_EQ(AWrappers.size(), 1u);
    const int32_t i = Option(*AWrappers[0], option);
    EXPECT_GE(i, 0);
    // Noted before the flip, hence the "FALSE" expected first.
    vus.push_back(EnUtf8(AWrappers[0]->ValeurOptionEnTexte(i)));
    AWrappers[0]->ModifierOption(i, nullptr);
    // Validates with both lists left empty, so the changed option travels in the text alone.
    return true;
  });
  Charger([&](std::span<TOptionsWrapper* const> AWrappers, StringView, std::vector<String>&,
              std::vector<String>&) {
    vus.push_back(EnUtf8(AWrappers[0]->ValeurOptionEnTexte(Option(*AWrappers[0], option))));
    // Only looks: the "TRUE" just noted was read from the relay into a new copy, and nothing is
    // sent back.
    return false;
  });
  EXPECT_EQ(vus, (std::vector<std::string>{"FALSE", "TRUE"}));
}

}  // namespace GestionOptionsDynamiquesEssai
