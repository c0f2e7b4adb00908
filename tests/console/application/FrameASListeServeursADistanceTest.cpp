// The page of the servers administered at a distance over a recording list: the lines' order, the
// creation line and its defaults, cell edits (limits, trims, ports) written back, removals,
// failures, the popup menu, "Administrer", and the grabs.
#include "console/application/FrameASListeServeursADistance.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "console/application/EntiteAdministrableListeServeursADistance.h"
#include "console/application/MoteurPagesAS.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/console/application/ListeServeursADistanceEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace FrameASListeServeursADistanceEssai {

using Lignes = std::vector<std::string>;

// The typing over a cell, scripted: each entry a text typed, or none for a cancelled editor.
class TContenuSaisiEssai final : public TContenuServeursADistance {
 public:
  KZ_CLASSE(TContenuSaisiEssai, TContenuServeursADistance)
  using TContenuServeursADistance::TContenuServeursADistance;

  // Consumed from the front, one entry per cell opened. An empty string is a validated empty text,
  // unlike an entry without a value, which cancels.
  std::deque<std::optional<std::string>> Saisies;
  // Length limit and starting text of each cell opened, recorded even when the typing is then
  // cancelled.
  std::vector<int32_t> Longueurs;
  std::vector<std::string> Initiaux;

 protected:
  // Stands in for the on-screen editor. A script that has run out acts like a cancel, so a cell
  // opened unexpectedly is refused instead of blocking the test; in both cases ATexte keeps its
  // starting value.
  bool SaisirTexte(TListeSelec*, int32_t ALongueurMax, String& ATexte) override {
    Longueurs.push_back(ALongueurMax);
    Initiaux.push_back(EnUtf8(ATexte));
    if (Saisies.empty()) return false;
    const std::optional<std::string> saisie = Saisies.front();
    Saisies.pop_front();
    if (!saisie) return false;
    ATexte = DepuisUtf8(*saisie);
    return true;
  }
};

// The real page with one change: it builds the scripted content, so the rest of its behaviour is
// what the tests exercise.
class TFrameSaisieEssai final : public TFrameASListeServeursADistance {
 public:
  KZ_CLASSE(TFrameSaisieEssai, TFrameASListeServeursADistance)
  using TFrameASListeServeursADistance::TFrameASListeServeursADistance;

  // The cast holds because CreerContenu below is what supplies the page's content, and it creates
  // this type.
  TContenuSaisiEssai& Contenu() { return static_cast<TContenuSaisiEssai&>(*GetContenu()); }

 protected:
  // The port is the constant and not the page's own argument; the fixture passes the same constant
  // to the page, so the two agree.
  TContenuServeursADistance* CreerContenu(TTableAffServeurADistance& ATable) override {
    return Creer<TContenuSaisiEssai>(ATable, GetListe(), kPortDefautServeurADistance);
  }
};

// Records the entity's requests to switch.
class TAbonneDemandesEssai final
    : public TImplemente<TObjetInterfacable, IAbonneDemandeActionSurEntiteAdministrable> {
 public:
  explicit TAbonneDemandesEssai(Lignes& AJournal) : TImplemente(true), FJournal(AJournal) {}
  void BasculerVers(const String& AIdentifiant) override {
    FJournal.push_back("basculer " + EnUtf8(AIdentifiant));
  }
  // Refresh requests leave no trace, which keeps the journal down to the switches the tests
  // compare.
  void Actualiser(const String&) override {}

 private:
  Lignes& FJournal;
};

// Shows the page in a real form over a recording list. The entity and the page share that list, so
// a test can read what was written or alter it behind the page's back.
class FrameASListeServeursADistance : public TFichesConsoleEssai {
 protected:
  FrameASListeServeursADistance() {
    TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID, FInformation);
    // Added out of order and with one capital, so that the display order can only come from the
    // page's sorting.
    FListe->Ajouter("gamma", "gamma.lycee.fr", 8193);
    FListe->Ajouter("alpha", "10.0.0.1", 8194);
    FListe->Ajouter("Beta", "beta.lycee.fr", 8195);
    FEntite = CreerEntiteAdministrable<TEntiteAdministrableListeServeursADistance>(
        nullptr, nullptr, u"Gestion des serveurs distants", u"", u"IconeAjouterServeur",
        u"IconeVevezo64", IPtr<IListeServeursAdministresADistance>(FListe),
        kPortDefautServeurADistance, u"", u"");
    FEntite->GetInvocateurDemandesAction()->Ajouter(FAbonne);
    FFiche = CreerComposant<TForm>(Application());
    FFiche->SetBounds(100, 100, 700, 360);
    FFrame = CreerComposant<TFrameSaisieEssai>(FFiche, *FEntite,
                                               IPtr<IListeServeursAdministresADistance>(FListe),
                                               kPortDefautServeurADistance, u"", u"");
    FFrame->SetParent(FFiche);
    FFiche->Show();
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  }
  ~FrameASListeServeursADistance() override {
    // The form goes first because it owns the page, and the page was built on a reference to the
    // entity. The entity is then released after its subscriber has been removed.
    Detruire(FFiche);
    FEntite->GetInvocateurDemandesAction()->Retirer(FAbonne);
    FEntite = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }

  TListeSelec& Liste() { return *FFrame->GetListeSelec(); }
  // Outside check mode the selected lines are the checked ones.
  void Selectionner(const TypeLignesSelec& ALignes) { Liste().SetCoches(ALignes, {}); }
  TContenuSaisiEssai& Contenu() { return FFrame->Contenu(); }
  // "name|domain|port|description" of each line, in display order.
  Lignes Table() {
    Lignes lignes;
    for (int32_t ligne = 0; ligne < Liste().GetNombreLignes(); ++ligne) {
      std::string texte;
      for (int32_t colonne = 1; colonne <= 4; ++colonne)
        texte +=
            (colonne > 1 ? "|" : "") + EnUtf8(Contenu().GetTexteCellule(&Liste(), colonne, ligne));
      lignes.push_back(texte);
    }
    return lignes;
  }
  // The creation line filled column by column as typed; the list's answer at its end.
  void Creer(std::deque<std::optional<std::string>> ASaisies, int32_t APremiere = 1) {
    // Replaces the script whole, so entries left by an abandoned line cannot leak into the next.
    // The loop stops at the first refused column: a name of blanks refuses column 1, and columns 2
    // to 4 are not opened.
    Contenu().Saisies = std::move(ASaisies);
    for (int32_t colonne = APremiere; colonne <= 4; ++colonne)
      if (!Liste().CreerLigne(colonne, true)) return;
  }
  // Returns the list's own verdict: true once the text is accepted, false when it is refused or
  // cancelled. An error raised while writing passes through to the test.
  bool EditerCellule(int32_t ALigne, int32_t AColonne, std::optional<std::string> ASaisie) {
    Contenu().Saisies = {std::move(ASaisie)};
    int32_t ligne = ALigne;
    return Liste().EditerCellule(ligne, AColonne, TRect(), true);
  }
  // Reading empties the journal, so a check covers what happened since the previous one. A call
  // whose result is ignored simply discards the entries; the list's journal below works the same
  // way.
  Lignes Messages() { return std::exchange(FMessages.Service->Messages, {}); }
  Lignes JournalListe() { return std::exchange(FListe->Journal, {}); }
  // Fills the page's menu for the given lines without opening it, then lists its captions, with a
  // ! after one that is hidden or disabled. The items stay in the menu, so a test can click them
  // afterwards.
  std::vector<std::string> Menu(const TypeLignesSelec& ALignes) {
    TPopupMenu& menu = *FFrame->GetPopupMenu();
    FFrame->InitialiserPopupMenuListeServeurs(menu, ALignes);
    std::vector<std::string> libelles;
    for (int32_t i = 0; i < menu.GetItems()->GetCount(); ++i) {
      const TMenuItem& element = *menu.GetItems()->GetItems(i);
      libelles.push_back(EnUtf8(element.Caption) + (element.Visible && element.Enabled ? "" : "!"));
    }
    return libelles;
  }

  const IPtr<IInformationApplication> FInformation = CreerInformationApplicationConsole();
  TEnregistrementMessagesEssai FMessages;
  const IPtr<TListeEnregistreeEssai> FListe = CreerReference<TListeEnregistreeEssai>();
  // Declared before the subscriber, which writes to it through a reference and must be destroyed
  // first.
  Lignes FDemandes;
  const IPtr<IInterface> FAbonne{
      CreerReference<IAbonneDemandeActionSurEntiteAdministrable, TAbonneDemandesEssai>(FDemandes)};
  IPtr<TEntiteAdministrableListeServeursADistance> FEntite;
  TForm* FFiche = nullptr;
  TFrameSaisieEssai* FFrame = nullptr;  // the form's
};

TEST_F(FrameASListeServeursADistance, LinesSortByNameIgnoringCaseUnderTheirTitles) {
  EXPECT_EQ(EnUtf8(FFrame->PanelTitreListe->GetCaption()),
            "Liste des serveurs administrés à distance");
  EXPECT_EQ(EnUtf8(FFrame->BtnAdministrer->GetCaption()), "Administrer");
  // A plain character comparison would put Beta first, since capitals come before small letters;
  // alpha on top shows that case is ignored.
  EXPECT_EQ(Table(), (Lignes{"alpha|10.0.0.1|8194|", "Beta|beta.lycee.fr|8195|",
                             "gamma|gamma.lycee.fr|8193|"}));
  Lignes titres;
  // Columns 0 and 5 frame the four data columns and have no title. Column 5 also refuses editing,
  // while the port in column 3 accepts it.
  for (int32_t colonne = 0; colonne <= 5; ++colonne)
    titres.push_back(EnUtf8(Contenu().GetTexteTitre(&Liste(), colonne, -1)));
  EXPECT_EQ(titres, (Lignes{"", "Nom", "Nom domaine", "Port", "Description", ""}));
  EXPECT_TRUE(Contenu().EstNonEditable(&Liste(), 5, 0));
  EXPECT_FALSE(Contenu().EstNonEditable(&Liste(), 3, 0));
}

TEST_F(FrameASListeServeursADistance, ANewLineStartsWithTheDefaultPortAndIsAddedWhenComplete) {
  Contenu().SurEtatCreation(&Liste(), cValidationDebut);
  EXPECT_EQ(Contenu().GetNouvelleLigne(), (TypeAffServeurADistance{.Port = 8193}));

  // Trimmed texts, the default port kept by a cancelled port entry is not enough: the port
  // typed with spaces is read without them.
  Creer({"  delta  ", " delta.lycee.fr ", "8 193", ""});
  // The domain has lost its outer blanks and the port its inner one. The new entry is written
  // once, after the fourth column, and the table then shows it between Beta and gamma.
  EXPECT_EQ(JournalListe(), Lignes{"ajout id1 delta|delta.lycee.fr|8193|"});
  EXPECT_EQ(Table(), (Lignes{"alpha|10.0.0.1|8194|", "Beta|beta.lycee.fr|8195|",
                             "delta|delta.lycee.fr|8193|", "gamma|gamma.lycee.fr|8193|"}));
  EXPECT_TRUE(Messages().empty());
  // The port cell opened on the default port.
  EXPECT_EQ(Contenu().Initiaux[2], "8193");
  // One limit per column in order of opening: 100 characters for the name, 255 for the domain, 30
  // for the port and 255 for the description.
  EXPECT_EQ(Contenu().Longueurs, (std::vector<int32_t>{100, 255, 30, 255}));

  // A refused step abandons the line: nothing reaches the list.
  const struct {
    const char* Cas;
    std::deque<std::optional<std::string>> Saisies;
    Lignes Messages;
    int32_t Premiere = 1;
  } abandons[] = {
      {"nom vide", {"   "}, {}},
      {"éditeur annulé", {"epsilon", std::nullopt}, {}},
      {"port interdit",
       {"epsilon", "e.lycee.fr", "49600"},
       {"|Le port 49600 n'est pas autorisé dans ce contexte"}},
      {"port nul", {"epsilon", "e.lycee.fr", "0"}, {"|0 n'est pas un numéro de port valide."}},
      {"port vide", {"epsilon", "e.lycee.fr", ""}, {"|0 n'est pas un numéro de port valide."}},
      {"commencée à la description", {"salle C"}, {}, 4},
      {"commencée au port", {"8200", "salle C"}, {}, 3},
  };
  // Blank names and cancelled cells end the line silently, while a bad port gives a message; an
  // empty port is read as 0 and gets the same one. A line begun at column 3 or 4 has no name or
  // domain and is dropped without a word.
  for (const auto& c : abandons) {
    SCOPED_TRACE(c.Cas);
    Creer(c.Saisies, c.Premiere);
    EXPECT_TRUE(JournalListe().empty());
    EXPECT_EQ(Messages(), c.Messages);
    // Four is the three starting servers plus delta, so the abandoned line has also left the
    // display.
    EXPECT_EQ(Liste().GetNombreLignes(), 4);
  }
}

TEST_F(FrameASListeServeursADistance, CellEditsAreCheckedTrimmedAndWrittenBack) {
  const struct {
    const char* Cas;
    int32_t Colonne;
    std::optional<std::string> Saisie;
    bool Accepte;
    Lignes Journal;
    Lignes Messages;
  } cas[] = {
      {"nom rogné", 1, "  alpha2 ", true, {"modif id-alpha alpha2|10.0.0.1|8194|"}, {}},
      {"nom vide", 1, " ", false, {}, {}},
      {"annulé", 1, std::nullopt, false, {}, {}},
      {"domaine vide", 2, "", false, {}, {}},
      {"description vide", 4, "", true, {"modif id-alpha alpha2|10.0.0.1|8194|"}, {}},
      {"description", 4, " salle B ", true, {"modif id-alpha alpha2|10.0.0.1|8194|salle B"}, {}},
      {"port avec espaces", 3, "8 193", true, {"modif id-alpha alpha2|10.0.0.1|8193|salle B"}, {}},
      {"port réservé", 3, "80", true, {"modif id-alpha alpha2|10.0.0.1|80|salle B"}, {}},
      {"port interdit",
       3,
       "49600",
       false,
       {},
       {"|Le port 49600 n'est pas autorisé dans ce contexte"}},
      {"port illisible", 3, "70000", false, {}, {"|70000 n'est pas un numéro de port valide."}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // The edit comes before the two readings, which empty their journals and so leave nothing over
    // for the next row.
    EXPECT_EQ(EditerCellule(0, c.Colonne, c.Saisie), c.Accepte);
    EXPECT_EQ(JournalListe(), c.Journal);
    EXPECT_EQ(Messages(), c.Messages);
  }
  // The refused 49600 and 70000 came after 80 was accepted; finding 80 here shows that a refused
  // port does not replace the current one. 70000 is above 65535, the highest port number.
  EXPECT_EQ(Table().front(), "alpha2|10.0.0.1|80|salle B");

  // A renamed line takes its place in the order.
  EXPECT_TRUE(EditerCellule(0, 1, "zeta"));
  EXPECT_EQ(Table(), (Lignes{"Beta|beta.lycee.fr|8195|", "gamma|gamma.lycee.fr|8193|",
                             "zeta|10.0.0.1|80|salle B"}));
  // Discards the entry written by the renaming to zeta, so that the empty journal expected below
  // concerns the failed edit alone.
  JournalListe();

  // An entry the list no longer holds: its error reaches the caller and nothing is written.
  FListe->Serveurs.erase(FListe->Serveurs.begin());
  EXPECT_THROW(EditerCellule(1, 1, "omega"), Exception);
  EXPECT_TRUE(JournalListe().empty());
  // The displayed line goes back to its old name: the failed write leaves no omega on screen.
  EXPECT_EQ(Table()[1], "gamma|gamma.lycee.fr|8193|");
}

TEST_F(FrameASListeServeursADistance, AFailedAdditionIsToldOnlyWhenCancelled) {
  // The line is complete and valid in itself, so its refusal comes from the list, which already
  // holds an alpha. This refusal is turned into a message and the creation line is withdrawn.
  Creer({"alpha", "ailleurs.lycee.fr", "8200", ""});
  EXPECT_EQ(Messages(), Lignes{"Création impossible !|Ce nom est déjà utilisé dans la liste !"});
  EXPECT_TRUE(JournalListe().empty());
  EXPECT_EQ(Liste().GetNombreLignes(), 3);

  // Anything else is not the page's to handle.
  FListe->ErreurAjout = true;
  // This other error goes up to the caller with no message shown, yet the unfinished line is
  // removed all the same: three lines remain.
  EXPECT_THROW(Creer({"delta", "delta.lycee.fr", "8200", ""}), Exception);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Liste().GetNombreLignes(), 3);
}

TEST_F(FrameASListeServeursADistance, RemovingAsksOnceForOneLineOnly) {
  String message;
  // Exactly one line may be removed: two or none are refused, and for a single line the message
  // receives the server's name.
  EXPECT_FALSE(Contenu().AutoriserSuppression(&Liste(), {0, 1}, message));
  EXPECT_FALSE(Contenu().AutoriserSuppression(&Liste(), {}, message));
  EXPECT_TRUE(Contenu().AutoriserSuppression(&Liste(), {1}, message));
  EXPECT_EQ(EnUtf8(message), "Beta");

  // The delete command over two lines is refused by the list, asking nothing.
  Selectionner({0, 1});
  Liste().SupprimerLignes();
  EXPECT_EQ(Messages(),
            Lignes{"Suppression impossible !|La sélection ne peut pas être supprimée."});
  EXPECT_TRUE(JournalListe().empty());

  // The part before the bar is the message's title, empty here.
  const std::string question =
      "|Confirmez-vous la suppression de l'administration à distance de ce serveur ?";
  Selectionner({1});
  // Answering no must leave the list untouched; the same removal is then repeated with yes, so the
  // answer is the one difference between the two runs.
  FMessages.Service->Reponse = mrNo;
  Liste().SupprimerLignes();
  EXPECT_EQ(Messages(), Lignes{question});
  EXPECT_TRUE(JournalListe().empty());

  FMessages.Service->Reponse = mrYes;
  // Selected again so that the second removal does not depend on what the refused one left
  // selected.
  Selectionner({1});
  Liste().SupprimerLignes();
  EXPECT_EQ(Messages(), Lignes{question});
  // The list is addressed by identifier and not by the displayed name.
  EXPECT_EQ(JournalListe(), Lignes{"suppr id-Beta"});
  EXPECT_EQ(Table(), (Lignes{"alpha|10.0.0.1|8194|", "gamma|gamma.lycee.fr|8193|"}));
}

TEST_F(FrameASListeServeursADistance, MenuAndButtonActOnExactlyOneLine) {
  EXPECT_TRUE(Menu({}).empty());
  EXPECT_TRUE(Menu({0, 2}).empty());
  EXPECT_TRUE(Menu({7}).empty());
  EXPECT_EQ(Menu({2}), (Lignes{"Administrer", "Supprimer l'administration à distance"}));

  const struct {
    TypeLignesSelec Selection;
    bool Actif;
  } boutons[] = {{{}, false}, {{0, 1}, false}, {{2}, true}, {{0, 1, 2}, false}};
  for (const auto& c : boutons) {
    Selectionner(c.Selection);
    // The page is notified by hand, so the button is brought up to date before it is read, without
    // waiting for the list's own event.
    FFrame->NotifierChangementSelection(&Liste());
    EXPECT_EQ(FFrame->BtnAdministrer->GetEnabled(), c.Actif) << c.Selection.size();
  }

  // "Administrer" asks the entity's subscribers to switch to that server.
  Selectionner({2});
  FFrame->BtnAdministrerClick(nullptr);
  EXPECT_EQ(FDemandes, Lignes{"basculer id-gamma"});
  // Emptied so that the next check proves the menu item sent its own request; both paths must ask
  // for the same identifier.
  FDemandes.clear();
  Menu({2});
  FFrame->GetPopupMenu()->GetItems()->GetItems(0)->Click();
  EXPECT_EQ(FDemandes, Lignes{"basculer id-gamma"});

  // The menu's removal, confirmed.
  FMessages.Service->Reponse = mrYes;
  Menu({0});
  FFrame->GetPopupMenu()->GetItems()->GetItems(1)->Click();
  EXPECT_EQ(JournalListe(), Lignes{"suppr id-alpha"});
  EXPECT_EQ(Liste().GetNombreLignes(), 2);
}

TEST_F(FrameASListeServeursADistance, Grabs) {
  for (const int32_t dpi : {96, 144}) {
    Selectionner({1});
    Liste().SelectionnerLignes({1});
    FFrame->NotifierChangementSelection(&Liste());
    // The form is moved before the grab and its messages are processed at once, so the widths
    // computed next start from the settled size.
    FFiche->SetLeft(dpi == 96 ? 100 : 2100);
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    // What the list's own resize does once its timer fires.
    FFrame->PanelPrincipalResize();
    // Comes after the panel's resize because it shares out the list's current width among the
    // columns; done earlier, it would use the old one.
    Liste().RepartirLargeurColonnes(Liste().GetWidth(), false, 0);
    Capturer(*FFiche, "liste-distance", dpi);
  }
}

}  // namespace FrameASListeServeursADistanceEssai
