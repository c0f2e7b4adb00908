/*
 * Tests the security settings page against a server played by recording services. The page reads
 * its values through a cache, which reaches the services through an interlocutor; the fakes answer
 * from public fields and log their calls as text. A typical test sets those fields, opens the page
 * with Ouvrir, empties the log with Prendre, acts on a control and compares the new calls with an
 * expected sequence. A change sends four writes in a fixed order and then a refresh, while a plain
 * refresh only reads. The fakes do not store what is written to them.
 */
#include "console/pages/FrameCP_ParametreSecuriteClientServeur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceFournisseurJournalEvenements.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/pages/ModulesAppelsEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace ParametreSecuriteClientServeurEssai {

using G = TypeGenreApplicationVesk;

std::string Texte(const String& AChaine) { return EnUtf8(AChaine); }

TypeBlocIp Bloc(const char* AAdresse, int32_t ABits) {
  TypeBlocIp bloc;
  bloc.InitDepuisSuffixe(TexteEnAdresseIp(DepuisUtf8(AAdresse)), ABits);
  return bloc;
}

// "kind:block,block" for each list that holds blocks.
std::string TexteBlocs(const TypeBlocsIpBlacklistage& ABlocs) {
  std::string texte;
  for (size_t genre = 0; genre < ABlocs.size(); ++genre) {
    if (ABlocs[genre].empty()) continue;
    if (!texte.empty()) texte += " ";
    texte += std::to_string(genre) + ":";
    for (size_t i = 0; i < ABlocs[genre].size(); ++i)
      texte += (i ? "," : "") + Texte(BlocIpEnTexte(ABlocs[genre][i], fiCourt));
  }
  return texte;
}

// The pairs of AParent's visible controls that overlap, and those that stick out of it, by
// caption (the class name when it has none).
std::vector<std::string> Chevauchements(const TWinControl& AParent) {
  const auto nom = [](const TControl& AControle) {
    return AControle.GetCaption().empty() ? Texte(AControle.ClassName())
                                          : Texte(AControle.GetCaption());
  };
  std::vector<const TControl*> visibles;
  for (int32_t i = 0; i < AParent.GetControlCount(); ++i)
    if (AParent.GetControls(i)->GetVisible()) visibles.push_back(AParent.GetControls(i));
  std::vector<std::string> fautes;
  const TRect client = AParent.GetClientRect();
  for (size_t i = 0; i < visibles.size(); ++i) {
    const TRect a = visibles[i]->GetBoundsRect();
    // Only the vertical bounds are compared with the parent, so width is not judged here. A height
    // of zero or less is reported too, because a collapsed control cannot be seen.
    if (a.Top < client.Top || a.Bottom > client.Bottom || a.Height() <= 0)
      fautes.push_back(nom(*visibles[i]) + " outside");
    for (size_t j = i + 1; j < visibles.size(); ++j) {
      const TRect b = visibles[j]->GetBoundsRect();
      // Strict comparisons let neighbours touch: a control ending at 20 and one starting at 20 do
      // not overlap, as 20 < 20 is false. Starting j at i + 1 names each pair once.
      if (a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
        fautes.push_back(nom(*visibles[i]) + " / " + nom(*visibles[j]));
    }
  }
  return fautes;
}

// The server's security service: it answers what the test sets and records every call with its
// arguments, in order.
class TServiceSecuriteEnregistreur final
    : public TImplemente<TServiceInvocable, IServiceSecuriteServeurTCP> {
 public:
  KZ_CLASSE(TServiceSecuriteEnregistreur, TServiceInvocable)
  explicit TServiceSecuriteEnregistreur(TListeProxiesServicesInvocables& AListe)
      : TImplemente(AListe) {}

  bool GetModePasDeBlackListage() override { return Noter("GetModePasDeBlackListage"); }
  bool GetModeBlackListageMachine() override { return Noter("GetModeBlackListageMachine"); }
  TArrayIPsPosteConnecte GetListePostesConnectes() override {
    Noter("GetListePostesConnectes");
    return {};
  }
  std::vector<double> GetDatesSaturation() override {
    Noter("GetDatesSaturation");
    return {};
  }
  // Noter returns false, so the answer is Niveau; the call sits in the condition only to be
  // logged.
  int32_t GetNiveauSecurite() override { return Noter("GetNiveauSecurite") ? 0 : Niveau; }
  void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications,
                     bool& AGererParInterdiction,
                     TypeParametreInterdictionApplication& AInterdictionApplication,
                     TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) override {
    Noter("GetParametres");
    // Copies the fields as they stand at the time of the call, so a test can change them between
    // two refreshes to imitate a change made on the server.
    ANiveauSecurite = Niveau;
    AFiltrageDesApplications = Filtrage;
    AGererParInterdiction = ParInterdiction;
    AInterdictionApplication = Masque;
    ABlocsIpBlacklistage = Blocs;
    AConsistant = Consistant;
  }
  void SetModePasDeBlackListage(bool) override { Noter("SetModePasDeBlackListage"); }
  void SetModeBlackListageMachine(bool) override { Noter("SetModeBlackListageMachine"); }
  void SetNiveauSecurite(int32_t ANiveau) override {
    Noter("SetNiveauSecurite(" + std::to_string(ANiveau) + ")");
  }
  void SetOptionsSecurite(bool AFiltrage, bool AParInterdiction) override {
    Noter("SetOptionsSecurite(" + std::to_string(AFiltrage) + "," +
          std::to_string(AParInterdiction) + ")");
  }
  void SetInterdictionApplication(const TypeParametreInterdictionApplication& AMasque) override {
    // The longest text fits: 29 characters up to 0x, at most 8 hexadecimal digits, a bracket and
    // the terminator make 39 of the 48.
    char texte[48];
    snprintf(texte, sizeof texte, "SetInterdictionApplication(0x%X)", AMasque.FValeur);
    Noter(texte);
  }
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& ABlocs) override {
    Noter("SetBlocsIpBlacklistage(" + TexteBlocs(ABlocs) + ")");
    // The call is logged before it throws, so a failed write still appears in the list. An empty
    // Erreur means success.
    if (!Erreur.empty()) throw EExceptionSerialisable(Erreur);
  }
  void EffacerBlackList() override { Noter("EffacerBlackList"); }

  // The calls since the last one; the list emptied.
  std::vector<std::string> Prendre() { return std::exchange(Appels, {}); }

  // Starting values for a test that sets nothing: level 3, no application filter, and
  // ParInterdiction true, which is the opposite of the forbid-all mode.
  int32_t Niveau = 3;
  bool Filtrage = false;
  bool ParInterdiction = true;
  TypeParametreInterdictionApplication Masque;
  TypeBlocsIpBlacklistage Blocs;
  bool Consistant = true;
  String Erreur;
  std::vector<std::string> Appels;

 protected:
  void DeclarerProxy() override {
    // Publishes the object under its service interface, which lets the cache reach it through the
    // interlocutor's list.
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceSecuriteServeurTCP>(
        DecrireService<IServiceSecuriteServeurTCP>(0), kTypeClientTous, false));
  }

 private:
  // Returns false so that a bool getter can log its call and answer in a single return.
  bool Noter(std::string AAppel) {
    Appels.push_back(std::move(AAppel));
    return false;
  }
};

// The server's journal provider: the categories and page asked, and the text it answers.
class TJournalEnregistreur final
    : public TImplemente<TServiceInvocable, IServiceFournisseurJournalEvenements> {
 public:
  KZ_CLASSE(TJournalEnregistreur, TServiceInvocable)
  explicit TJournalEnregistreur(TListeProxiesServicesInvocables& AListe) : TImplemente(AListe) {}

  String GetJournal(const std::vector<String>& ACategories, int32_t AIndiceJournal) override {
    std::string demande;
    // A comma follows each category and the page number closes the entry: SECURITE with page 1
    // gives "SECURITE,1", and no category with page 0 gives just "0".
    for (const String& categorie : ACategories) demande += Texte(categorie) + ",";
    Demandes.push_back(demande + std::to_string(AIndiceJournal));
    return Reponse;
  }
  String GetExtractionJournal(const std::vector<String>&) override { return Reponse; }
  String GetJournalServeurAnnexe(TypeGenreApplicationVesk, const std::vector<String>&,
                                 int32_t) override {
    return {};
  }

  std::vector<std::string> Demandes;
  // A small well-formed journal with one event; a test replaces it to check an unreadable one and
  // an empty one.
  String Reponse =
      u"<ROOT><EVENTS><EVENT><DATE>2026-12-17T10:00:00.000+01:00</DATE>"
      u"<CATEGORIE>SECURITE</CATEGORIE><MESSAGE>Adresse suspendue</MESSAGE></EVENT></EVENTS>"
      u"</ROOT>";

 protected:
  void DeclarerProxy() override {
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceFournisseurJournalEvenements>(
        DecrireService<IServiceFournisseurJournalEvenements>(0), kTypeClientTous, false));
  }
};

// The cache over the server's interlocutor, here the one that holds both services itself.
class TCacheEssai final : public TGestionCacheParametresSecurite {
 public:
  KZ_CLASSE(TCacheEssai, TGestionCacheParametresSecurite)
  bool GetInterlocuteur(IPtr<IInterlocuteur>& AInterlocuteur) override {
    // Clearing Joignable makes the server unreachable at the next request without touching the
    // services, so the same page can lose it and find it again.
    AInterlocuteur = Joignable ? Interlocuteur : nullptr;
    return AInterlocuteur != nullptr;
  }
  IPtr<IInterlocuteur> Interlocuteur;
  bool Joignable = true;
};

class ParametreSecuriteClientServeur : public TFichesConsoleEssai {
 protected:
  static void SetUpTestSuite() { InitialiserModulesAppelsEssai(); }

  ParametreSecuriteClientServeur() {
    // Both services register in the server's own list, so the interlocutor given to the cache is
    // the one that holds them. The blocks cover four kinds, with one block in three of them and
    // two in the forbidden kind, which lets row counts tell that kind from the others.
    Service = CreerServiceInvocable<TServiceSecuriteEnregistreur>(Serveur->GetListeProxies());
    Journal = CreerServiceInvocable<TJournalEnregistreur>(Serveur->GetListeProxies());
    Cache->Interlocuteur = IPtr<IInterlocuteur>(Serveur.get());
    Service->Blocs[ParametreSecurite_AdressePrivilegiee] = {Bloc("10.1.0.0", 16)};
    Service->Blocs[ParametreSecurite_AdresseInterdite] = {Bloc("192.168.5.0", 24),
                                                          Bloc("192.168.9.9", 32)};
    Service->Blocs[ParametreSecurite_AdresseControlee] = {Bloc("172.16.0.0", 12)};
    Service->Blocs[ParametreSecurite_AdresseVevezo] = {Bloc("10.2.0.0", 24)};
  }
  ~ParametreSecuriteClientServeur() override {
    // Order matters: the page was given a raw pointer to the cache, so the windows are destroyed
    // while the cache and services still exist. The references are then dropped before the list is
    // emptied and the interlocutor closed.
    Application()->DestroyComponents();
    Cache->Interlocuteur = nullptr;
    Service = nullptr;
    Journal = nullptr;
    Serveur->GetListeProxies().Vider();
    Serveur->Fermer();
  }

  TFicheParametreSecuriteClientServeur& Ouvrir(const TypeGenresApplicationVesk& AGenres) {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 900, 620);
    FPage = CreerComposant<TFicheParametreSecuriteClientServeur>(FFiche);
    FPage->SetParent(FFiche);
    FPage->SetAlign(alClient);
    FFiche->Show();
    // The page has its parent and is shown before it is initialised; the message rounds that
    // follow let pending work finish before the test looks at it. Opening reads the settings, so
    // tests interested in later calls empty the log first.
    FPage->Initialiser(Cache.get(), Information, nullptr, nullptr, AGenres,
                       u"MFicheParametresSecurite");
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    return *FPage;
  }
  // The five kinds that bring up the per-application panels; an empty set given to Ouvrir leaves
  // them hidden.
  static TypeGenresApplicationVesk TousLesGenres() {
    TypeGenresApplicationVesk genres;
    for (G genre : {G::GAI_ServeurDonnees, G::GAI_Vevezo, G::GAI_ServeurHttp, G::GAI_ServiceWeb,
                    G::GAI_ClientEchangeData})
      genres.Inclure(genre);
    return genres;
  }
  // The four writes a change sends, then the cache's refresh.
  static std::vector<std::string> Ecritures(const std::string& ABlocs, int32_t ANiveau,
                                            bool AFiltrage, bool AParInterdiction,
                                            const std::string& AMasque) {
    // Level 1 with no filter and AParInterdiction true gives "SetNiveauSecurite(1)" then
    // "SetOptionsSecurite(0,1)". The blocks go first, so a failure there stops the other writes.
    return {"SetBlocsIpBlacklistage(" + ABlocs + ")",
            "SetNiveauSecurite(" + std::to_string(ANiveau) + ")",
            "SetOptionsSecurite(" + std::to_string(AFiltrage) + "," +
                std::to_string(AParInterdiction) + ")",
            "SetInterdictionApplication(" + AMasque + ")",
            "GetParametres",
            "GetListePostesConnectes",
            "GetDatesSaturation"};
  }
  void Capturer(const std::string& ANom) {
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(*FFiche, String((DossierCaptures() / ANom).u16string())));
  }

  const IPtr<TInterlocuteur> Serveur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 256});
  IPtr<TServiceSecuriteEnregistreur> Service;
  IPtr<TJournalEnregistreur> Journal;
  const IPtr<TCacheEssai> Cache = CreerReference<TCacheEssai>();
  const IPtr<IInformationApplication> Information =
      CreerReference<IInformationApplication, TInformationApplication>(
          u"ADMINVEVEZO", TypeProduitMorvane::PKW_QOV, G::GAI_AdminVevezo, TypeVersion{2026, 2, 6},
          TypePlateforme::win64, TypePaysDistribution::FRANCE, kSourceEnvironnementAucune);
  TForm* FFiche = nullptr;
  TFicheParametreSecuriteClientServeur* FPage = nullptr;
};

// The constructor's blocks as TexteBlocs prints them: controlled under 0, privileged under 1,
// forbidden under 2 and ParametreSecurite_AdresseVevezo under 5. Kinds 3 and 4 are absent because
// they hold no block.
const std::string kBlocsLus =
    "0:172.16.0.0/12 1:10.1.0.0/16 2:192.168.5.0/24,192.168.9.9/32 5:10.2.0.0/24";

TEST_F(ParametreSecuriteClientServeur, LoadingShowsEveryValueAndWritesNothing) {
  Service->Filtrage = true;
  Service->ParInterdiction = false;  // forbid-all mode
  // Sets the nine low bits, so the eight boxes checked below must be ticked.
  Service->Masque.FValeur = 0x1FF;
  Service->Consistant = false;
  TFicheParametreSecuriteClientServeur& page = Ouvrir(TousLesGenres());

  // Opening costs two reads and no write: the values put into the controls while loading must not
  // be taken for user changes and sent back to the server.
  EXPECT_EQ(Service->Prendre(), (std::vector<std::string>{"GetParametres", "GetParametres"}));
  EXPECT_EQ(page.TrackBarNiveauSecurite->GetPosition(), 3);
  EXPECT_EQ(Texte(page.LabelTitreTexteNiveauSecurite->GetCaption()), "Niveau moyen");
  EXPECT_EQ(Texte(page.LabelProtectionDesIdentifiants->GetCaption()),
            "- Protection des identifiants et mots de passe des utilisateurs (1 minute de blocage "
            "après 3 essais)");
  EXPECT_EQ(Texte(page.LabelLimitationDuNombreDeTentative->GetCaption()),
            "- Limitation du nombre de tentatives de connexion UDP par seconde (100)");
  EXPECT_EQ(page.LabelTexteNiveauMoyen->GetFont()->GetStyle(), fsBold);
  for (TKzCheckBox* coche :
       {page.CheckBoxServeurInterdireServeurhttp, page.CheckBoxServeurInterdireServiceWeb,
        page.CheckBoxServeurInterdireClient, page.CheckBoxServeurInterdireEchangeData,
        page.CheckBoxPointNetInterdireClient, page.CheckBoxVevezoInterdireClient,
        page.CheckBoxServiceWebInterdireClient, page.CheckBoxEchangeDataInterdireClient})
    EXPECT_TRUE(coche->GetChecked()) << Texte(coche->GetCaption());
  EXPECT_TRUE(page.CheckBoxAdresseApplication->GetChecked());
  EXPECT_TRUE(page.CheckBoxAdresseApplication->GetVisible());
  EXPECT_TRUE(page.ListeIPVevezoAutorisees->GetEnabled());
  EXPECT_TRUE(page.RadioButtonInterdireParDefaut->GetChecked());
  EXPECT_FALSE(page.RadioButtonControlerParDefaut->GetChecked());

  // Forbid-all: the second list edits the controlled blocks.
  EXPECT_EQ(TFicheParametreSecuriteClientServeur::GenreListe(
                *page.ListeAdressesControleesOuInterditesClient),
            ParametreSecurite_AdresseControlee);
  // Title row, creation row and one block make 3. The forbidden kind holds two blocks and would
  // give 4, so the count also shows which kind is displayed.
  EXPECT_EQ(page.ListeAdressesControleesOuInterditesClient->GetListe()->GetRowCount(), 3);
  EXPECT_EQ(page.ListeAdressesPrivilegieesClient->GetListe()->GetRowCount(), 3);
  EXPECT_EQ(page.ListeIPVevezoAutorisees->GetListe()->GetRowCount(), 3);
  EXPECT_EQ(Texte(page.LabelAdressesControlees->GetCaption()), "Adresses contrôlées");
  EXPECT_EQ(Texte(page.LabelInfoFonctionnementMode->GetCaption()),
            "Toutes les adresses sont interdites sauf les adresses suivantes qui sont "
            "privilégiées ou contrôlées par le niveau défini :");
  EXPECT_TRUE(page.LabelAvertissementParametresIncoherents->GetVisible());
  EXPECT_EQ(Texte(page.LabelAvertissementParametresIncoherents->GetCaption()),
            "Attention ! Aucun client ne pourra se connecter avec ces paramètres.");
  EXPECT_EQ(Texte(page.LabelAutoriserVevezo->GetCaption()),
            "Connecter le relais " + Texte(Information->GetLibelleProduit()) + " uniquement :");
  EXPECT_EQ(
      Texte(page.CheckBoxServeurInterdireServiceWeb->GetCaption()),
      "Interdire ces adresses pour " +
          Texte(LibelleGenreApplication(G::GAI_ServiceWeb, Information->GetLibelleProduit())));
  // Top to bottom as listed, each panel's caption, list and boxes apart, on either screen.
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    // Qualified because the fixture's own Capturer, with a single argument, hides this one.
    TFichesConsoleEssai::Capturer(*FFiche, "pages-relais-securite-applications", dpi);
    EXPECT_EQ(Chevauchements(*page.GroupBoxAdresseApplications), std::vector<std::string>{});
    int32_t haut = 0;
    for (TKzSkinPanel* panneau : {page.PanelServeur, page.PanelVevezo, page.PanelServeurHttp,
                                  page.PanelServiceWeb, page.PanelEchangeData}) {
      EXPECT_EQ(Chevauchements(*panneau), std::vector<std::string>{});
      // Strictly increasing tops check the display order; starting from 0 also requires the first
      // panel to lie below the top edge of its parent.
      EXPECT_GT(panneau->GetTop(), haut);
      haut = panneau->GetTop();
    }
    EXPECT_LT(page.LabelInterdireCesAdressesPour->GetTop(),
              page.CheckBoxServeurInterdireClient->GetTop());
    EXPECT_LT(page.CheckBoxServeurInterdireEchangeData->GetTop(),
              page.CheckBoxServeurInterdireServeurhttp->GetTop());
  }

  // A refresh reads again and still writes nothing.
  Service->Consistant = true;
  page.Actualiser();
  EXPECT_EQ(Service->Prendre(), std::vector<std::string>{"GetParametres"});
  EXPECT_FALSE(page.LabelAvertissementParametresIncoherents->GetVisible());
}

TEST_F(ParametreSecuriteClientServeur, EachChangeWritesTheFourSettingsInOrder) {
  // Bits 0x10 and 0x20 are set; the cases below take 0x20 away and later add 0x100, giving 0x10
  // and then 0x110.
  Service->Masque.FValeur = 0x30;
  TFicheParametreSecuriteClientServeur& page = Ouvrir(TousLesGenres());
  Service->Prendre();

  struct TCas {
    const char* Nom;
    std::function<void()> Action;
    std::vector<std::string> Appels;
  };
  // The cases build on one another and must keep this order, as later ones expect the changes made
  // before them. The service still answers level 3 to the read that follows a write, so seeing
  // level 1 in the next case shows that the page keeps the user's values.
  const TCas cas[] = {
      {"level 3 to 1", [&] { page.TrackBarNiveauSecurite->SetPosition(1); },
       Ecritures(kBlocsLus, 1, false, true, "0x30")},
      {"forbid all", [&] { Cliquer(*page.RadioButtonInterdireParDefaut); },
       Ecritures(kBlocsLus, 1, false, false, "0x30")},
      {"application filter", [&] { Cliquer(*page.CheckBoxAdresseApplication); },
       Ecritures(kBlocsLus, 1, true, false, "0x30")},
      {"relay forbidden to clients unticked", [&] { Cliquer(*page.CheckBoxVevezoInterdireClient); },
       Ecritures(kBlocsLus, 1, true, false, "0x10")},
      {"data exchange forbidden to clients",
       [&] { Cliquer(*page.CheckBoxEchangeDataInterdireClient); },
       Ecritures(kBlocsLus, 1, true, false, "0x110")},
      {"the privileged list's only block deleted",
       [&] {
         page.ListeAdressesPrivilegieesClient->SelectionnerLigne(1);
         // The deletion handler is called directly after selecting row 1, the block just under the
         // title. Kind 1 then has no block and drops out of the text.
         page.ListesSurSuppression(page.ListeAdressesPrivilegieesClient);
       },
       Ecritures("0:172.16.0.0/12 2:192.168.5.0/24,192.168.9.9/32 5:10.2.0.0/24", 1, true, false,
                 "0x110")},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    c.Action();
    EXPECT_EQ(Service->Prendre(), c.Appels);
  }

  // The level's texts, and the mode's.
  EXPECT_EQ(Texte(page.LabelTitreTexteNiveauSecurite->GetCaption()), "Désactivé");
  EXPECT_EQ(Texte(page.LabelProtectionDesIdentifiants->GetCaption()),
            "- Aucune protection des identifiants et mots de passe");
  EXPECT_EQ(Texte(page.LabeljournalisationSaturation->GetCaption()),
            "- Aucune journalisation de la saturation UDP du serveur");
  EXPECT_EQ(Texte(page.LabelLimitationDuNombreDeTentative->GetCaption()),
            "- Aucune protection contre les tentatives de saturation UDP du serveur (dénis de "
            "service)");
  EXPECT_EQ(page.LabelTexteNiveauDesactive->GetFont()->GetStyle(), fsBold);
  EXPECT_EQ(page.LabelTexteNiveauDesactive->GetFont()->GetColor(), clRed);
  // Level 3's label was bold at loading and must lose the style once another level is chosen.
  EXPECT_EQ(page.LabelTexteNiveauMoyen->GetFont()->GetStyle(), 0);
  EXPECT_EQ(TFicheParametreSecuriteClientServeur::GenreListe(
                *page.ListeAdressesControleesOuInterditesClient),
            ParametreSecurite_AdresseControlee);
  EXPECT_EQ(Texte(page.LabelAdressesControlees->GetCaption()), "Adresses contrôlées");
  EXPECT_EQ(page.ListeAdressesControleesOuInterditesClient->GetListe()->GetRowCount(), 3);
  // The deleted list keeps its title and creation rows.
  EXPECT_EQ(page.ListeAdressesPrivilegieesClient->GetListe()->GetRowCount(), 2);

  // Moving to level 4 also checks that the red of the disabled level is undone on leaving it.
  page.TrackBarNiveauSecurite->SetPosition(4);
  EXPECT_EQ(page.LabelTexteNiveauDesactive->GetFont()->GetColor(), clBlack);
  EXPECT_EQ(Texte(page.LabeljournalisationSaturation->GetCaption()),
            "- Journalisation de la saturation UDP du serveur et de la liste des dernières "
            "connexions TCP toutes les 10 minutes");
}

TEST_F(ParametreSecuriteClientServeur, TheRelaysPageWritesHiddenBoxesBackAsReadButBit2) {
  Service->Masque.FValeur = 0x10A;  // relay forbidden (0x2) and two client pairs
  Service->Filtrage = true;
  TFicheParametreSecuriteClientServeur& page = Ouvrir({});
  Service->Prendre();

  EXPECT_FALSE(page.GroupBoxAdresseApplications->GetVisible());
  EXPECT_FALSE(page.CheckBoxAdresseApplication->GetVisible());
  page.TrackBarNiveauSecurite->SetPosition(2);
  // 0x10A is 0x100 + 0x8 + 0x2. The write keeps the first two bits, although their boxes are
  // hidden, and clears 0x2, which leaves 0x108; the filter read as true goes back unchanged too.
  EXPECT_EQ(Service->Prendre(), Ecritures(kBlocsLus, 2, true, true, "0x108"));
  Capturer("pages-relais-securite-adresses.png");
}

TEST_F(ParametreSecuriteClientServeur, NoRefreshUnderAnEditAndTheRangeDialogAddsABlock) {
  TFicheParametreSecuriteClientServeur& page = Ouvrir({});
  Service->Prendre();

  // An inline edit open somewhere: the refresh waits.
  const TypeFonctionTestEnSaisie test = TSingletonGestionSaisies::FonctionTestEnSaisie;
  // The function is static and shared, so the saved one is put back straight after the refresh,
  // before the check that follows.
  TSingletonGestionSaisies::FonctionTestEnSaisie = [] { return true; };
  page.Actualiser();
  TSingletonGestionSaisies::FonctionTestEnSaisie = test;
  EXPECT_TRUE(Service->Prendre().empty());

  // The range dialog on the creation line: a refresh under it reads nothing; validated, the block
  // joins the privileged ones and the four settings go.
  Plus([this, &page] {
    auto* fiche = FicheOuverte<TFicheAjoutePlageIP>();
    ASSERT_NE(fiche, nullptr);
    // Changed on the server under the open dialog: had the page reloaded, the writes checked below
    // would carry level 4 instead of 3.
    Service->Niveau = 4;
    page.Actualiser();
    EXPECT_TRUE(Service->Prendre().empty()) << "reloaded under the dialog";
    fiche->Charger(Bloc("127.0.0.0", 8));
    fiche->ModalResult = mrOk;
  });
  // The position counts blocks from 0: with one block held, 1 is just past it, which is the
  // creation line. The call returns once the step above has set ModalResult.
  page.EditerBloc(*page.ListeAdressesPrivilegieesClient, 1);
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(Service->Prendre(),
            Ecritures("0:172.16.0.0/12 1:10.1.0.0/16,127.0.0.0/8 2:192.168.5.0/24,192.168.9.9/32 "
                      "5:10.2.0.0/24",
                      3, false, true, "0x0"));
  EXPECT_EQ(page.ListeAdressesPrivilegieesClient->GetListe()->GetRowCount(), 4);
  String hint;
  int32_t largeur = 0;
  page.ListesSurAccederHint(page.ListeAdressesPrivilegieesClient, 0, 2, u"BlocIp", largeur, hint);
  EXPECT_EQ(Texte(hint), "Adresses IP de 127.0.0.0 à 127.255.255.255");

  // Cancelled: nothing is sent.
  Plus([] {
    auto* fiche = FicheOuverte<TFicheAjoutePlageIP>();
    ASSERT_NE(fiche, nullptr);
    fiche->ModalResult = mrCancel;
  });
  // Two blocks are now held, so 2 is the creation line this time.
  page.EditerBloc(*page.ListeAdressesPrivilegieesClient, 2);
  EXPECT_TRUE(EtapesFinies());
  EXPECT_TRUE(Service->Prendre().empty());
  page.Actualiser();
  EXPECT_EQ(page.TrackBarNiveauSecurite->GetPosition(), 4) << "refreshed once the dialog closed";
}

TEST_F(ParametreSecuriteClientServeur, AnUnreachableServerShowsEmptyAndAFailedWriteItsMessage) {
  TEnregistrementMessagesEssai messages;
  Cache->Joignable = false;
  TFicheParametreSecuriteClientServeur& page = Ouvrir({});
  EXPECT_TRUE(Service->Prendre().empty());
  // Only the title and creation rows, as no block was read. The warning is shown as well when no
  // settings could be read.
  EXPECT_EQ(page.ListeAdressesPrivilegieesClient->GetListe()->GetRowCount(), 2);
  EXPECT_TRUE(page.LabelAvertissementParametresIncoherents->GetVisible());
  // The change is dropped silently: the message list checked at the end holds only the later
  // failure.
  page.TrackBarNiveauSecurite->SetPosition(2);
  EXPECT_TRUE(Service->Prendre().empty()) << "nothing to write to";

  Cache->Joignable = true;
  page.Actualiser();
  Service->Prendre();
  Service->Erreur = u"Connexion interrompue";
  page.TrackBarNiveauSecurite->SetPosition(1);
  // The block write comes first and throws, so neither the other three writes nor the refresh
  // follow it.
  EXPECT_EQ(Service->Prendre(),
            std::vector<std::string>{"SetBlocsIpBlacklistage(" + kBlocsLus + ")"});
  EXPECT_EQ(messages.Messages(), std::vector<std::string>{"|Connexion interrompue"});
  EXPECT_EQ(page.TrackBarNiveauSecurite->GetPosition(), 1) << "the user's choice kept";
}

TEST_F(ParametreSecuriteClientServeur, TheJournalTabReadsTheSecurityEvents) {
  TFicheParametreSecuriteClientServeur& page = Ouvrir({});
  const IDocumentXml document = page.GetJournal(u"SECURITE", 1);
  ASSERT_TRUE(document);
  EXPECT_TRUE(document->Racine());
  // Three outcomes are told apart in this test: readable text gives a document with a root,
  // unreadable text a document without one, and an unreachable server no document at all.
  Journal->Reponse = u"pas du XML";
  const IDocumentXml illisible = page.GetJournal(u"", 0);
  ASSERT_TRUE(illisible) << "an unusable page, not an error";
  EXPECT_FALSE(illisible->Racine());
  EXPECT_EQ(Journal->Demandes, (std::vector<std::string>{"SECURITE,1", "0"}));
  Journal->Demandes.clear();
  Journal->Reponse = u"<ROOT><EVENTS/></ROOT>";

  // Picking the tab opens the viewer on the "SECURITE" events.
  Plus([] {
    TCustomForm* viewer = nullptr;
    // The viewer is found by its modal state, as the test has no pointer to it; the last modal
    // form in the screen's list is kept. Setting ModalResult closes it, without which the tab
    // change below would not return.
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (Screen()->GetForms(i)->GetFormState() & fsModal) viewer = Screen()->GetForms(i);
    ASSERT_NE(viewer, nullptr) << "no viewer open";
    viewer->ModalResult = mrCancel;
  });
  page.PageControlSecurite->SetActivePage(page.TabSheetJournalEvenements);
  // Called by the test itself after setting the page; it opens the viewer and returns when the
  // queued step has closed it.
  page.PageControlSecuriteChange(page.PageControlSecurite);
  EXPECT_TRUE(EtapesFinies());
  ASSERT_FALSE(Journal->Demandes.empty());
  EXPECT_EQ(Journal->Demandes.front(), "SECURITE,0");
  EXPECT_FALSE(page.GroupBoxNiveauSecurite->GetVisible());

  Cache->Joignable = false;
  EXPECT_FALSE(page.GetJournal(u"SECURITE", 0));
}

}  // namespace ParametreSecuriteClientServeurEssai
