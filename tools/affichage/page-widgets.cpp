/*
 * Builds a page of widgets at fixed places and reports what the user does with them as lines of
 * text. A journal component comes first: it holds the output function, installs the link opener
 * and the component services, and provides the handlers the widgets are connected to. Helpers then
 * add the titles, dates, band and tabs, and the rich edit, each taking the parent and the journal.
 * The components are created with the parent as owner, so the journal the handlers point to lives
 * as long as the page does.
 */
#include "tools/affichage/page-widgets.h"

#include <memory>
#include <string>
#include <utility>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/InterfaceMonsieurFiche.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Widgets/AspectEcranPrincipal.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/EditionDate.h"
#include "CommunProduits/Affichage/Widgets/EditionRiche.h"
#include "CommunProduits/Affichage/Widgets/OngletsGraphiques.h"
#include "CommunProduits/Affichage/Widgets/OuvreurLiens.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Affichage/Widgets/RechercheIntelligente.h"
#include "CommunProduits/Affichage/Widgets/ServicesComposantsWidgets.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Bureautique/Orthographe/KzMSVeskSpellChecker.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

namespace {

// The page's events, told to the demo's output; owned by the page's parent.
class TJournalWidgets final : public TComponent {
 public:
  KZ_CLASSE(TJournalWidgets, TComponent)
  TJournalWidgets(TCleComposant ACle, TComponent* AOwner,
                  std::function<void(const std::string&)> ALigne)
      : TComponent(ACle, AOwner), FLigne(std::move(ALigne)) {
    // The opener captures this, so it must not stay installed after the journal is gone; the
    // destructor takes it out.
    DefinirOuvreurUrlWidgets([this](StringView AUrl) { FLigne("lien " + EnUtf8(AUrl)); });
    DefinirInstanciateursServicesComposants(
        CreerReference<IInstanciateursServicesComposants, TServicesComposantsWidgets>());
  }
  // Puts null in both places rather than whatever was registered before, so two such journals
  // alive together would share one registration and the first destroyed would end it for both.
  ~TJournalWidgets() override {
    DefinirInstanciateursServicesComposants(nullptr);
    DefinirOuvreurUrlWidgets(nullptr);
  }

  void Ligne(const std::string& ATexte) { FLigne(ATexte); }
  void SurPressePapiers(TObject*) { FLigne("presse-papiers " + EnUtf8(Clipboard()->GetAsText())); }
  // The sender is cast without a check, here and in the handlers for the menu, the date and the
  // key: each must be connected only to the class it casts to.
  void SurRecherche(TObject* ASender) {
    FLigne("recherche " + EnUtf8(static_cast<TKzSmartSearch*>(ASender)->SelectedText()));
  }
  void SurMenu(TObject* ASender) {
    FLigne("menu " + EnUtf8(static_cast<TMenuItem*>(ASender)->Caption));
  }
  void SurDate(TObject* ASender) {
    FLigne("date " + EnUtf8(static_cast<TKzEditDateCalendar*>(ASender)->GetEditText()));
  }
  // The underlined ranges, checked now, at F2 in the rich edit.
  void SurToucheRelachee(TObject* ASender, uint16_t& AKey, TShiftState) {
    // F2 is the only key handled; any other leaves without a line. The check is run first so that
    // the ranges read below belong to the present text. A range starting at 4 with length 3 gives
    // "soulignes 4:3", and no range at all gives "soulignes" alone.
    if (AKey != VK_F2) return;
    auto* edition = static_cast<TKzSpellRichEdit*>(ASender);
    edition->VerifierOrthographe();
    std::string ligne = "soulignes";
    for (const TSpellingErrorRec& erreur : edition->Erreurs())
      ligne += " " + std::to_string(erreur.Start) + ":" + std::to_string(erreur.Length);
    FLigne(ligne);
  }
  // The publisher message through the tip service, when the program registered one.
  void SurMessageEditeur(TObject*) {
    IPtr<IMonsieurFiche> service;
    // Both the lookup and the pointer are tested, so without the service a click on the button
    // writes nothing.
    if (GetMonsieurFiche(service) && service)
      FLigne("message " + std::to_string(service->AfficherFiche(u"MessageDemo")));
  }

 private:
  std::function<void(const std::string&)> FLigne;
};

// Returns the viewer's HTML: one link with a scheme and one without, form inputs, then twelve
// numbered paragraphs that lengthen the text.
String TexteVisionneuse() {
  String html =
      u"<p><b>Visionneuse</b> : <a href=\"https://exemple.fr/aide\">un lien</a>, "
      u"<a class=\"over\" href=\"www.exemple.fr\">un lien souligné au survol</a>.</p>"
      u"<p>Nom <input type=\"text\" value=\"Dupont\"> <input type=\"checkbox\" checked> "
      u"actif <select><option>premier</option><option>second</option></select></p>";
  for (int i = 1; i <= 12; ++i)
    html += u"<p>Ligne " + DepuisUtf8(std::to_string(i)) +
            u" : un texte à sélectionner avec la souris, puis à copier par Ctrl+C.</p>";
  return html;
}

// The date edit under the viewer and a calendar under the check boxes, weekends forbidden.
void CreerDates(TWinControl& AParent, TJournalWidgets& AJournal) {
  // Only the edit is connected to the journal; picking a day in the calendar below writes no line.
  // The weekend rule is set on each of the two separately, so a change to one has to be repeated
  // on the other.
  auto* edition = CreerComposant<TKzEditDateCalendar>(&AParent);
  edition->SetBounds(290, 454, 130, 20);
  edition->SetParent(&AParent);
  edition->JoursInterdits = {Sat, Sun};
  edition->OnDateChange = TNotifyEvent(&AJournal, &TJournalWidgets::SurDate);
  auto* calendrier = CreerComposant<TKzMonthCalendar>(&AParent);
  calendrier->RatioLargeur = 0.68;
  calendrier->SetBounds(16, 272, 250, 140);
  calendrier->SetJoursInterdits({Sat, Sun});
  calendrier->SetParent(&AParent);
}

// The display collection the tab bar shows: three work groups of two tabs; owned by the page.
class TGroupesDemo final : public TComponent {
 public:
  KZ_CLASSE(TGroupesDemo, TComponent)
  explicit TGroupesDemo(TCleComposant ACle, TComponent* AOwner) : TComponent(ACle, AOwner) {
    // Pairs of full label and short label; the last two groups have an empty short label.
    const StringView groupes[][2] = {
        {u"Planification des cours", u"Cours"}, {u"Salles", u""}, {u"Bilan", u""}};
    // Numbers both the identifier and the colour set. It is read for the identifier first and
    // incremented only when the colour is taken, so the groups are g1, g2 and g3 with colour sets
    // 1, 2 and 3. Set 0 is not used, and at() throws if the predefined sets are fewer than four.
    size_t jeu = 1;
    for (const auto& libelles : groupes) {
      auto* groupe = new TGroupeDeTravail(&Groupes, Format(u"g%d", {static_cast<int32_t>(jeu)}));
      groupe->Libelle = String(libelles[0]);
      groupe->LibelleCourt = String(libelles[1]);
      groupe->JeuCouleurs = JeuxCouleursPredefinis().at(jeu++);
      // The sub-collection has to be attached before the tabs are made, because each tab is
      // constructed with the pointer read back from the group.
      groupe->AttacherSousCollection(std::make_unique<TOnglets>(groupe));
      // The identifier serves as the label too, so the output shows "onglet semaine" or "onglet
      // jour" for a tab.
      for (const char16_t* id : {u"semaine", u"jour"})
        (new TOnglet(groupe->SousCollection.get(), id))->Libelle = id;
    }
    Groupes.SetObjetAffichageCourant(Groupes.GetItemFromIndex(0));
  }
  // The tab bar is given the address of this member, so the component must not be destroyed while
  // the bar still shows it.
  TGroupesDeTravail Groupes{nullptr};
};

// The main screens' band with a pill button, and a tab bar over a display collection, between
// the viewer and the date edit; dragging the band moves the window.
void CreerBandeEtOnglets(TWinControl& AParent, TJournalWidgets& AJournal) {
  // The form is looked up once, at creation, so AParent should already be placed on its form when
  // the page is built.
  auto* bande = CreerComposant<TBorderPanel>(&AParent, GetParentForm(&AParent));
  bande->SetParent(&AParent);
  bande->SetAlign(alNone);
  bande->SetBounds(290, 384, 330, 30);
  // Given no parent and no bounds here: the toolbar carries colour set 1 into the call that
  // colours the band and the pill button.
  auto* barre = CreerComposant<TKzToolBar>(&AParent);
  barre->JeuCouleurs = JeuxCouleursPredefinis().at(1);
  auto* pilule = CreerComposant<TBoutonSansImageEcranPrincipaux>(&AParent, u"Assistance", clNone,
                                                                 0x0000FF, 0x776E6B);
  // Relative to the band, which becomes its parent two lines down, not to the page.
  pilule->SetLeft(230);
  pilule->SetTop(2);
  pilule->SetParent(bande);
  TBorderPanel* bandes[] = {bande};
  TKzFlatBoutonImage* boutons[] = {pilule};
  AppliquerCouleurBarreOutils(*barre, bandes, {}, boutons);
  auto* groupes = CreerComposant<TGroupesDemo>(&AParent);
  auto* onglets = CreerComposant<TKzControleCollectionAffichage>(&AParent);
  onglets->SetParent(&AParent);
  onglets->SetBounds(290, 416, 330, 30);
  onglets->AfficherCollection(&groupes->Groupes);
  onglets->OnPageActivate = [&AJournal](TObject*, TObjetAffichage* AObjet) {
    AJournal.Ligne("onglet " + EnUtf8(AObjet->Libelle));
  };
}

// A title panel over each section: the viewer's at the main level with the help button of the
// tip "AideDemo" (shown when the program registered the tip service), an extra button opening the
// publisher message and a search edit; the two others at the secondary level.
void AjouterTitresSections(TWinControl& AParent, TJournalWidgets& AJournal) {
  // Only the place and the width are chosen in these rectangles; the height passed is 0. Left and
  // width follow the widgets underneath: 290 and 330 are those of the viewer.
  const struct {
    TRect Bornes;
    TypeTitre Niveau;
    const char16_t* Titre;
  } sections[] = {
      {Bounds(20, 20, 250, 0), TT_Secondaire, u"Dépôt de fichiers"},
      {Bounds(20, 120, 250, 0), TT_Secondaire, u"Cases à cocher HTML"},
      {Bounds(290, 20, 330, 0), TT_Principal, u"Visionneuse HTML"},
  };
  for (const auto& section : sections) {
    auto* titre = CreerComposant<TKzPanelTitre>(&AParent);
    titre->SetParent(&AParent);
    titre->SetBoundsRect(section.Bornes);
    titre->SetNiveauTitre(section.Niveau);
    titre->SetCaption(section.Titre);
    // The two secondary panels stop at their caption; the icon, help, button and search box below
    // are for the main one alone.
    if (section.Niveau != TT_Principal) continue;
    titre->DefinirIcone(TypeInfoChar::CreateBasic(C_icon_info_sign, clNone, efsNormal, rNormal));
    titre->SetIdentifiantAide(u"AideDemo");
    TKzBoutonTitre* message = static_cast<IPanelTitre*>(titre)->AjouterBouton(-1, u"message");
    message->SetGlyphe(C_icon_envelope, clNone);
    message->SetHint(u"Message de l'éditeur");
    message->SetShowHint(true);
    message->SetOnClick(TNotifyEvent(&AJournal, &TJournalWidgets::SurMessageEditeur));
    // Not given a parent directly: it is sized and filled first, then handed to the title panel,
    // which places it.
    auto* recherche = CreerComposant<TKzSmartSearch>(&AParent);
    recherche->SetBounds(0, 0, 110, 20);
    recherche->SetTexteIndicatif(u"Recherche");
    for (const char16_t* salle : {u"Salle des fêtes", u"Gymnase Émile Zola", u"Salle de réunion",
                                  u"Préau", u"Bibliothèque", u"Laboratoire de chimie"})
      recherche->AddItem(salle, nullptr);
    recherche->OnItemSelected = TNotifyEvent(&AJournal, &TJournalWidgets::SurRecherche);
    titre->AjouterControle(recherche, 1, 4);
  }
}

// The spelling service on Hunspell's French dictionary for the page's life, when the program has
// none; without that dictionary the rich edit works unchecked.
class TOrthographePage final : public TComponent {
 public:
  KZ_CLASSE(TOrthographePage, TComponent)
  TOrthographePage(TCleComposant ACle, TComponent* AOwner, TJournalWidgets& AJournal)
      : TComponent(ACle, AOwner) {
    IPtr<IVeskSpellChecker> service;
    // A service already registered is left in place. FInstalle then stays false, so the destructor
    // does not remove what this component did not install.
    if (TSpellVesk::TryGet(service)) return;
    // A failure to create the checker or to select the language must not stop the page: the
    // exception ends here and becomes a null service, handled by the test below.
    try {
      service = IPtr<IVeskSpellChecker>(CreerReference<TMSVeskSpellChecker>());
      service->SelectionnerLangue(u"fr-FR");
    } catch (const Exception&) {
      service = nullptr;
    }
    // Covers two cases: no service after an exception, and a checker whose language is not the one
    // asked for. Either way nothing is registered and one line names the folder searched.
    if (!service || service->GetNomLangue() != u"fr-FR") {
      AJournal.Ligne("orthographe : pas de dictionnaire fr_FR dans " +
                     EnUtf8(TFabriqueHunspell::DossierParDefaut()));
      return;
    }
    TSpellVesk::Init(service);
    FInstalle = true;
  }
  ~TOrthographePage() override {
    if (FInstalle) TSpellVesk::SetNil();
  }

 private:
  // Set only after Init has run; it marks the registration as this component's to undo.
  bool FInstalle = false;
};

// Across the foot of the page, a French sentence with two misspelt words and a repeated one.
void CreerEditionRiche(TWinControl& AParent, TJournalWidgets& AJournal) {
  // Created before the edit, so the spelling service is registered, if it can be, by the time the
  // edit exists. The pointer is not kept since AParent owns the component.
  CreerComposant<TOrthographePage>(&AParent, AJournal);
  auto* edition = CreerComposant<TKzSpellRichEdit>(&AParent);
  edition->SetParent(&AParent);
  edition->SetBounds(20, 486, 600, 100);
  edition->SetCaptionBande(u"Commentaire");
  edition->SetShowCaption(true);
  edition->SetShowCharCount(true);
  // The sentence set below has 70 characters, well within the limit of 200, which leaves room for
  // typing.
  edition->SetMaxLength(200);
  edition->SetTexte(u"Le chat mange une pomme dans le le jardin avec plaisire et gourmandize");
  edition->OnKeyUp = TKeyEvent(&AJournal, &TJournalWidgets::SurToucheRelachee);
}

}  // namespace

// Builds the page in an order that matters at its start: the journal's constructor registers the
// link opener and component services before any widget is created, and later handlers need its
// address. ALigne is moved into it, so everything after this writes through the journal.
void CreerPageWidgets(TWinControl& AParent, std::function<void(const std::string&)> ALigne) {
  auto* journal = CreerComposant<TJournalWidgets>(&AParent, std::move(ALigne));
  // Added only when no cache is known, so one supplied by the program is kept. The journal's
  // destructor does not undo this registration.
  if (!TSingletonDictionnaireExtensions::Connait(IGestionCacheImages::IID))
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID,
        IPtr<IGestionCacheImages>(Creer<TGestionCacheImages>(uint8_t{0}, false)));

  auto* panneau = CreerComposant<TKzSkinPanel>(&AParent);
  panneau->SetParent(&AParent);
  panneau->SetBounds(20, 50, 250, 60);
  panneau->ShowCaption = true;
  panneau->SetCaptionFormat(pcfMainInformation);
  panneau->SetCaption(u"Déposer des fichiers ici");
  // Captures the journal pointer by value, since the local variable is gone by the time files are
  // dropped. Three files dropped together give three "depot" lines.
  panneau->SetOnFileDrop(
      [journal](TObject* ASender, TShiftState, const TPoint&, TKzCustomSkinPanel::TDragCursor&) {
        for (const String& fichier : static_cast<TKzCustomSkinPanel*>(ASender)->FichiersDeposes())
          journal->Ligne("depot " + EnUtf8(fichier));
        return true;
      });
  // Its context menu is long enough to be searched.
  auto* menu = CreerComposant<TKzPopupMenu>(&AParent);
  // All sixteen items share one handler, which tells them apart by the sender's caption: the third
  // gives "menu Salle 3".
  for (int i = 1; i <= 16; ++i)
    menu->AjouterItem(Format(u"Salle %d", {i}), TNotifyEvent(journal, &TJournalWidgets::SurMenu));
  panneau->PopupMenu = menu;

  const StringView legendes[] = {
      u"Case &simple",
      u"Avec <a href=\"https://exemple.fr/case\">un lien</a>",
      u"Image <img resourceid=\"BouclierElevation\"/> en ligne",
      u"Lien local <a href=\"file:///etc/passwd\">refusé</a>",
  };
  // Running top of the column, shared by the check boxes and the radio buttons that follow. Each
  // control moves it down by its own height plus 4: a box 17 high at 150 puts the next at 171.
  int32_t haut = 150;
  for (const StringView legende : legendes) {
    auto* boite = CreerComposant<TKzCheckBox>(&AParent);
    boite->SetParent(&AParent);
    boite->SetLeft(20);
    boite->SetTop(haut);
    boite->SetCaption(legende);
    // A caption counts as HTML as soon as it contains '<'. The first one has none and stays plain,
    // with its '&'; the three others are switched on. The height is read only after this, so the
    // next box is placed from the size this one has with its caption and mode set.
    boite->SetHTMLCaption(legende.find(u'<') != StringView::npos);
    haut += boite->GetHeight() + 4;
  }
  for (const StringView legende : {u"Radio un", u"Radio deux"}) {
    auto* radio = CreerComposant<TKzRadioButton>(&AParent);
    radio->SetParent(&AParent);
    radio->SetLeft(20);
    radio->SetTop(haut);
    radio->SetCaption(legende);
    haut += radio->GetHeight() + 4;
  }
  auto* bouton = CreerComposant<TKzButton>(&AParent);
  bouton->SetParent(&AParent);
  // Beside the first check boxes: the calendar's six weeks take the column's foot.
  bouton->SetBounds(165, 150, 105, 26);
  bouton->SetCaption(u"Presse-papiers");
  bouton->OnClick = TNotifyEvent(journal, &TJournalWidgets::SurPressePapiers);

  auto* visionneuse = CreerComposant<TKzHTMLViewer>(&AParent);
  visionneuse->SetParent(&AParent);
  // The right column is stacked by hand: viewer 50 to 380, band 384 to 414, tabs 416 to 446, date
  // edit 454 to 474. A change of height here means moving those below, set in the helpers.
  visionneuse->SetBounds(290, 50, 330, 330);
  visionneuse->SetHtml(TexteVisionneuse());
  AjouterTitresSections(AParent, *journal);
  CreerDates(AParent, *journal);
  CreerBandeEtOnglets(AParent, *journal);
  CreerEditionRiche(AParent, *journal);
}
