/*
 * Shows and edits the HTTP client configuration: proxy choice, proxies with stored credentials,
 * old TLS versions. The configuration object holds the state: click handlers write to it, and
 * MettreAJourAffichage reads it back into the controls, called directly or through the TAbonne
 * subscription when a change is signalled. InitialiserFiche builds the controls, fills them, then
 * subscribes; AvantDestruction undoes this. Testing and the search for a better configuration run
 * under a waiting window, and the search can also start from a message the form posts to itself
 * when shown.
 */
#include "console/configuration/FicheConfigClientsHttp.h"

#include "CommunProduits/Affichage/Dialogues/FichePatience.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/Objets/Texte/TableauxChaines.h"
#include "console/configuration/ChoixConfigClientsHttp.h"
#include "console/configuration/ConfigAdminSysteme.h"
#include "console/coquille/ConfigAdminWindows.h"

KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, Titre, u"Configuration HTTP");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, ChoixProxy, u"Choix du serveur proxy");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, ConfigSysteme,
                    u"Utiliser les paramètres de proxy par défaut du système");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, ConfigVesk, u"Utiliser des paramètres personnalisés");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, UrlConfig,
                    u"Utiliser une adresse de configuration automatique (peut être lent)");
KZ_CHAINE_RESSOURCE(
    FicheConfigClientsHttp, Wpad,
    u"Détecter automatiquement les paramètres (Protocole WPAD, peut être très lent)");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, PourHttp, u"Pour les connexions HTTP :");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, PourHttps, u"Pour les connexions HTTPS :");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, AccesDirect, u"Serveurs en accès direct");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, MotifDeuxPoints, u"%s :");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, CopierVersSysteme,
                    u"Copier ces paramètres vers ceux par défaut du système");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, Authentification,
                    u"Serveurs proxy pour lesquels des authentifiants sont enregistrés");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, AucunInfoAuth,
                    u"Aucun authentifiant n'est enregistré pour l'instant");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, ColonneProxy, u"Serveurs proxy avec authentifiants");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, SecuriteHttps, u"Sécurité des requêtes HTTPS");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, AnciennesVersionsTLS,
                    u"Autoriser les anciennes versions de TLS (moins sécurisées)");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, Fermer, u"Fermer");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, Tester, u"Tester la configuration");
// This text and the next two are hints set with SetTexteIndicatif: they stand in the read-only
// boxes whose value is empty, and are never part of the value.
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, PasDeProxy, u"(pas de serveur proxy)");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, AucunServeur, u"(aucun serveur)");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, AdresseADefinir, u"(adresse à définir)");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, TestConfigCourante,
                    u"Test de la configuration courante");
KZ_CHAINE_RESSOURCE(FicheConfigClientsHttp, AucuneMeilleure,
                    u"Aucune meilleure configuration n'a été trouvée.");

namespace {

// Posted to itself at showing when proposals are asked.
constexpr UINT WM_PROPOSER_MODIFICATIONS = WM_USER + 100;
constexpr int32_t kLargeur = 685;
// The rows laid out by ConstruireControles end at 522 + 20 = 542 and the button bar, 36 high,
// starts at 620 - 36 = 584. A row added there must fit in the 42 left between, or this height must
// grow.
constexpr int32_t kHauteur = 620;
constexpr int32_t kColonneEdits = 190;
constexpr int32_t kLargeurBoutonPoints = 28;

}  // namespace

// The credentials list: one proxy per line; its trash button deletes through the form.
class TContenuProxiesAvecInfoAuth final : public TContenuSelec {
 public:
  KZ_CLASSE(TContenuProxiesAvecInfoAuth, TContenuSelec)
  explicit TContenuProxiesAvecInfoAuth(TFicheConfigClientsHttp& AFiche)
      : TContenuSelec(false), FFiche(AFiche) {}

  bool Valider(TListeSelec*, const TypeLignesSelec&, const TypeLignesSelec&) override {
    return true;
  }
  // Gives the number of lines and leaves both line sets untouched; the texts are asked later, cell
  // by cell, through GetTexteCellule.
  bool Charger(TListeSelec*, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombre, bool) override {
    ANombre = static_cast<int32_t>(FFiche.GetTabProxiesAvecInfoAuth().size());
    return false;
  }
  String GetTexteCellule(TListeSelec*, int32_t, int32_t ALigne) override { return Proxy(ALigne); }
  String GetTexteTitre(TListeSelec*, int32_t, TypeLigneTitre) override {
    return ChargerChaine(FicheConfigClientsHttp_RS_ColonneProxy);
  }
  String GetTitreGlisser(TListeSelec*, const TypeCoordListeSelec& ACoord) override {
    return Proxy(ACoord.Rang);
  }
  bool EstNonEditable(TListeSelec*, int32_t, int32_t) override { return true; }
  bool Supprimer(TListeSelec*, const TypeLignesSelec& ALignes) override {
    // The names are gathered before anything is deleted: the form's handler reloads the table,
    // after which the same line numbers could point to other proxies. Lines without a proxy are
    // skipped, and false is returned when none is left, without calling the form.
    std::vector<String> proxies;
    for (int32_t ligne : ALignes)
      if (!Proxy(ligne).empty()) proxies.push_back(Proxy(ligne));
    if (proxies.empty()) return false;
    FFiche.lstProxiesAvecInfoAuthSurSuppression(proxies);
    return true;
  }

 private:
  String Proxy(int32_t ALigne) const {
    // A line outside the table gives an empty text, so a line number that has become too large
    // after a deletion is harmless here. The sign is tested before the cast, which would turn -1
    // into a huge index.
    const std::vector<String>& proxies = FFiche.GetTabProxiesAvecInfoAuth();
    return ALigne >= 0 && static_cast<size_t>(ALigne) < proxies.size()
               ? proxies[static_cast<size_t>(ALigne)]
               : String();
  }
  TFicheConfigClientsHttp& FFiche;
};

// Forgets the form when it goes; the configuration may tell it after.
class TFicheConfigClientsHttp::TAbonne final
    : public TImplemente<TObjetInterfacable, IAbonneChangementConfigClientsHttp> {
 public:
  KZ_CLASSE(TAbonne, TObjetInterfacable)
  explicit TAbonne(TFicheConfigClientsHttp* AFiche) : TImplemente(true), FFiche(AFiche) {}
  void SurChangementConfig() override {
    if (FFiche) FFiche->MettreAJourAffichage();
  }
  TFicheConfigClientsHttp* FFiche;
};

TFicheConfigClientsHttp::TFicheConfigClientsHttp(TCleComposant ACle, TComponent* AOwner,
                                                 IPtr<IConfigClientsHttp> AConfig,
                                                 IPtr<IAttente> AAttente,
                                                 bool AProposerModifications)
    : TImplemente(ACle, AOwner, CreateNew, ChargerChaine(FicheConfigClientsHttp_RS_Titre), 1),
      FConfig(std::move(AConfig)),
      FAttente(std::move(AAttente)),
      FProposerModifications(AProposerModifications),
      FCouleurDesactive(clBtnFace),
      FCouleurFenetre(clWindow) {}

void TFicheConfigClientsHttp::InitialiserFiche() {
  TImplemente::InitialiserFiche();
  SetPosition(poMainFormCenter);
  BorderStyle = bsDialog;
  SetClientWidth(kLargeur);
  SetClientHeight(kHauteur);
  ConstruireControles();
  // The copy to the system is root work, so the button is marked as needing elevation when this
  // process may not do it itself.
  btnCopierConfigVeskVersConfigSysteme->SetElevationRequired(!EstAdministrateurConfigAdmin());
  // The check comes before the subscription, so a change it finds is not signalled to this form;
  // the explicit refresh that follows shows it. The controls must already be built by then, since
  // MettreAJourAffichage uses them without testing for null.
  FConfig->VerifierChangementConfig(true);
  MettreAJourAffichage();
  FAbonne = CreerReference<IAbonneChangementConfigClientsHttp, TAbonne>(this);
  FConfig->Abonner(FAbonne);
}

void TFicheConfigClientsHttp::AvantDestruction() {
  // The back pointer is cleared before unsubscribing, so a change signalled from here on finds no
  // form to refresh. The static cast holds because InitialiserFiche fills FAbonne with a TAbonne;
  // another implementation put there would break it.
  if (FAbonne) {
    static_cast<TAbonne*>(FAbonne.get())->FFiche = nullptr;
    FConfig->Desabonner(FAbonne);
    FAbonne = nullptr;
  }
  if (lstProxiesAvecInfoAuth) {
    // The list is detached and destroyed before its content is released below, so it never holds a
    // content that is gone. The content in turn refers to this form, so both must go before the
    // base class finishes the destruction.
    lstProxiesAvecInfoAuth->DetacherContenu();
    Detruire(lstProxiesAvecInfoAuth);
    lstProxiesAvecInfoAuth = nullptr;
  }
  if (FContenuProxies) FContenuProxies->Liberer();
  FContenuProxies = nullptr;
  TImplemente::AvantDestruction();
}

void TFicheConfigClientsHttp::ConstruireControles() {
  // Top of the next row. The helpers below place their controls at it and then move it down: 28
  // for a title, 24 for a radio button, 26 for a line. The first title is thus at 0, the first
  // radio button at 28, its three lines at 52, 78 and 104, and the second radio button at 130. The
  // order of the calls is therefore the order on screen.
  int32_t haut = 0;
  const auto titre = [&](TKzPanelTitre*& APanneau, const TChaineRessource& ATexte) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(this);
    APanneau->SetCaption(ChargerChaine(ATexte));
    APanneau->SetBounds(0, haut, kLargeur, 24);
    haut += 28;
  };
  const auto radio = [&](TKzRadioButton*& ARadio, const TChaineRessource& ATexte,
                         void (TFicheConfigClientsHttp::*AClic)(TObject*)) {
    CreerComposantDans(ARadio, this);
    ARadio->SetParent(this);
    ARadio->SetCaption(ChargerChaine(ATexte));
    ARadio->SetBounds(8, haut, kLargeur - 16, 20);
    ARadio->OnClick = TNotifyEvent(this, AClic);
    haut += 24;
  };
  const String deuxPoints = Format(ChargerChaine(FicheConfigClientsHttp_RS_MotifDeuxPoints),
                                   {ChargerChaine(FicheConfigClientsHttp_RS_AccesDirect)});
  // A label, a read-only box and, when ABouton is given, a "..." button that opens the choice.
  // Without a button AClic is not used and may be null, as for the system's values, which are
  // shown but not changed here.
  const auto ligne = [&](TKzLabel*& ALibelle, TKzEdit*& AEdit, TKzButton** ABouton,
                         StringView ATexte, const TChaineRessource& AIndicatif,
                         void (TFicheConfigClientsHttp::*AClic)(TObject*)) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(this);
    ALibelle->SetCaption(ATexte);
    ALibelle->SetLeft(32);
    ALibelle->SetTop(haut + 3);
    CreerComposantDans(AEdit, this);
    AEdit->SetParent(this);
    AEdit->SetReadOnly(true);
    AEdit->SetTexteIndicatif(ChargerChaine(AIndicatif));
    // The width is 685 - 190 - 16 - 28 = 451, so the box ends at 641 and leaves 8 before the
    // button, whose left is 685 - 8 - 28 = 649.
    AEdit->SetBounds(kColonneEdits, haut, kLargeur - kColonneEdits - 16 - kLargeurBoutonPoints, 22);
    if (ABouton) {
      CreerComposantDans(*ABouton, this);
      (*ABouton)->SetParent(this);
      (*ABouton)->SetAutoSize(false);
      (*ABouton)->SetCaption(u"...");
      (*ABouton)->SetBounds(kLargeur - 8 - kLargeurBoutonPoints, haut, kLargeurBoutonPoints, 22);
      (*ABouton)->OnClick = TNotifyEvent(this, AClic);
      // A double click runs the same handler as the button. The box stays active when
      // MettreAJourAffichage disables the button, which is why the handlers test the radio button
      // again.
      AEdit->OnDblClick = TNotifyEvent(this, AClic);
    }
    haut += 26;
  };

  titre(ptChoixProxy, FicheConfigClientsHttp_RS_ChoixProxy);
  radio(rbConfigSysteme, FicheConfigClientsHttp_RS_ConfigSysteme,
        &TFicheConfigClientsHttp::rbConfigSystemeClick);
  ligne(lbProxyHttpSysteme, edProxyHttpSysteme, nullptr,
        ChargerChaine(FicheConfigClientsHttp_RS_PourHttp), FicheConfigClientsHttp_RS_PasDeProxy,
        nullptr);
  ligne(lbProxyHttpsSysteme, edProxyHttpsSysteme, nullptr,
        ChargerChaine(FicheConfigClientsHttp_RS_PourHttps), FicheConfigClientsHttp_RS_PasDeProxy,
        nullptr);
  ligne(lbTabExceptionsProxiesSysteme, edTabExceptionsProxiesSysteme, nullptr, deuxPoints,
        FicheConfigClientsHttp_RS_AucunServeur, nullptr);
  // These boxes keep the disabled colour for good: MettreAJourAffichage changes their text but
  // never their colour.
  for (TKzEdit* edit : {edProxyHttpSysteme, edProxyHttpsSysteme, edTabExceptionsProxiesSysteme})
    edit->SetColor(FCouleurDesactive);

  radio(rbConfigVesk, FicheConfigClientsHttp_RS_ConfigVesk,
        &TFicheConfigClientsHttp::rbConfigVeskClick);
  ligne(lbProxyHttpVesk, edProxyHttpVesk, &btnProxyHttpVesk,
        ChargerChaine(FicheConfigClientsHttp_RS_PourHttp), FicheConfigClientsHttp_RS_PasDeProxy,
        &TFicheConfigClientsHttp::btnProxyHttpVeskClick);
  ligne(lbProxyHttpsVesk, edProxyHttpsVesk, &btnProxyHttpsVesk,
        ChargerChaine(FicheConfigClientsHttp_RS_PourHttps), FicheConfigClientsHttp_RS_PasDeProxy,
        &TFicheConfigClientsHttp::btnProxyHttpsVeskClick);
  ligne(lbTabExceptionsProxiesVesk, edTabExceptionsProxiesVesk, &btnTabExceptionsProxiesVesk,
        deuxPoints, FicheConfigClientsHttp_RS_AucunServeur,
        &TFicheConfigClientsHttp::btnTabExceptionsProxiesVeskClick);
  CreerComposantDans(btnCopierConfigVeskVersConfigSysteme, this);
  btnCopierConfigVeskVersConfigSysteme->SetParent(this);
  btnCopierConfigVeskVersConfigSysteme->SetAutoSize(false);
  btnCopierConfigVeskVersConfigSysteme->SetCaption(
      ChargerChaine(FicheConfigClientsHttp_RS_CopierVersSysteme));
  btnCopierConfigVeskVersConfigSysteme->SetBounds(kColonneEdits, haut, 340, 24);
  btnCopierConfigVeskVersConfigSysteme->OnClick =
      TNotifyEvent(this, &TFicheConfigClientsHttp::btnCopierConfigVeskVersConfigSystemeClick);
  haut += 30;

  radio(rbUrlConfigProxies, FicheConfigClientsHttp_RS_UrlConfig,
        &TFicheConfigClientsHttp::rbUrlConfigProxiesClick);
  // The helper needs a label, but this row has no caption: the label stays empty and the box is
  // moved to its place. Its new width, 685 - 32 - 16 - 28 = 609, makes it end at 641 like the
  // other boxes.
  TKzLabel* sansLibelle = nullptr;
  ligne(sansLibelle, edUrlConfigProxies, &btnUrlConfigProxies, u"",
        FicheConfigClientsHttp_RS_AdresseADefinir,
        &TFicheConfigClientsHttp::btnUrlConfigProxiesClick);
  edUrlConfigProxies->SetLeft(32);
  edUrlConfigProxies->SetWidth(kLargeur - 32 - 16 - kLargeurBoutonPoints);
  radio(rbWpad, FicheConfigClientsHttp_RS_Wpad, &TFicheConfigClientsHttp::rbWpadClick);
  // Done once the four buttons exist, since the group holds their pointers; filled in the radio
  // helper, it would miss those not yet created.
  for (TKzRadioButton* r : {rbConfigSysteme, rbConfigVesk, rbUrlConfigProxies, rbWpad})
    r->Groupe = {rbConfigSysteme, rbConfigVesk, rbUrlConfigProxies, rbWpad};
  haut += 4;

  titre(ptAuthentification, FicheConfigClientsHttp_RS_Authentification);
  CreerComposantDans(pnlProxiesAvecInfoAuth, this);
  pnlProxiesAvecInfoAuth->SetParent(this);
  pnlProxiesAvecInfoAuth->BorderStyle = bsNone;
  pnlProxiesAvecInfoAuth->BevelOuter = bvNone;
  pnlProxiesAvecInfoAuth->BevelInner = bvNone;
  pnlProxiesAvecInfoAuth->SetBounds(8, haut, kLargeur - 16, 120);
  // The form itself is passed as the list's container, so it must outlive the list;
  // AvantDestruction destroys the list explicitly.
  lstProxiesAvecInfoAuth =
      CreerComposant<TListeSelec>(pnlProxiesAvecInfoAuth, static_cast<IContainerListeSelec*>(this));
  lstProxiesAvecInfoAuth->SetParent(pnlProxiesAvecInfoAuth);
  lstProxiesAvecInfoAuth->SetAlign(alClient);
  lstProxiesAvecInfoAuth->DefinirColonnes({0}, {100});
  lstProxiesAvecInfoAuth->SetNombreLignesFixes(1);
  lstProxiesAvecInfoAuth->SetAvecBoutonExportCSV(false);
  // The form keeps this pointer because it releases the content itself in AvantDestruction, after
  // detaching it from the list.
  FContenuProxies = Creer<TContenuProxiesAvecInfoAuth>(*this);
  lstProxiesAvecInfoAuth->SetContenu(
      FContenuProxies, {cSelecAvecMultiSelection, cSelecSupprPoubelle, cSelecSupprAvecInfoFantome,
                        cSelecSansBoutonRecherche});
  // Laid over the list in the same panel; MettreAJourAffichage shows it only when no proxy has
  // credentials.
  CreerComposantDans(lbAucunInfoAuth, this);
  lbAucunInfoAuth->SetParent(pnlProxiesAvecInfoAuth);
  lbAucunInfoAuth->BorderStyle = bsNone;
  lbAucunInfoAuth->BevelOuter = bvNone;
  lbAucunInfoAuth->BevelInner = bvNone;
  lbAucunInfoAuth->ShowCaption = true;
  lbAucunInfoAuth->SetCaption(ChargerChaine(FicheConfigClientsHttp_RS_AucunInfoAuth));
  lbAucunInfoAuth->SetBounds(2, 30, kLargeur - 16 - 40, 40);
  lbAucunInfoAuth->BringToFront();
  haut += 126;

  titre(ptAnciennesVersionsTLS, FicheConfigClientsHttp_RS_SecuriteHttps);
  CreerComposantDans(cbAnciennesVersionsTLS, this);
  cbAnciennesVersionsTLS->SetParent(this);
  cbAnciennesVersionsTLS->SetCaption(ChargerChaine(FicheConfigClientsHttp_RS_AnciennesVersionsTLS));
  cbAnciennesVersionsTLS->SetBounds(8, haut, kLargeur - 16, 20);
  cbAnciennesVersionsTLS->OnClick =
      TNotifyEvent(this, &TFicheConfigClientsHttp::cbAnciennesVersionsTLSClick);

  CreerComposantDans(fpBoutons, this);
  fpBoutons->BorderStyle = bsNone;
  fpBoutons->BevelOuter = bvNone;
  fpBoutons->BevelInner = bvNone;
  fpBoutons->SetParent(this);
  fpBoutons->SetHeight(36);
  fpBoutons->SetAlign(alBottom);
  const auto bouton = [this](TKzButton*& ABouton, const TChaineRessource& ATexte,
                             void (TFicheConfigClientsHttp::*AClic)(TObject*)) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(fpBoutons);
    ABouton->SetMargins({5, 5, 5, 5});
    ABouton->SetAlignWithMargins(true);
    ABouton->SetAlign(alRight);
    ABouton->SetCaption(ChargerChaine(ATexte));
    ABouton->OnClick = TNotifyEvent(this, AClic);
  };
  bouton(btnFermer, FicheConfigClientsHttp_RS_Fermer, &TFicheConfigClientsHttp::btnFermerClick);
  bouton(btnTester, FicheConfigClientsHttp_RS_Tester, &TFicheConfigClientsHttp::btnTesterClick);
  btnFermer->Cancel = true;
}

void TFicheConfigClientsHttp::Colorer(TKzEdit* AEdit, bool AActif) {
  AEdit->SetColor(AActif ? FCouleurFenetre : FCouleurDesactive);
}

void TFicheConfigClientsHttp::MettreAJourAffichage() {
  // Everything is read from the configuration, nothing from the controls, so this can be called at
  // any time after the controls are built. The radio buttons and the TLS box are set without their
  // event: a plain change would run the click handlers, which write to the configuration and could
  // bring the call back here.
  const TypeGenreConfigProxyClientsHttp genre = FConfig->GetGenreConfigProxy();
  rbConfigSysteme->CocherSansEvenement(genre == gcpConfigSysteme);
  edProxyHttpSysteme->SetText(FConfig->GetProxyHttpSysteme());
  edProxyHttpsSysteme->SetText(FConfig->GetProxyHttpsSysteme());
  edTabExceptionsProxiesSysteme->SetText(
      JoindreNonVides(FConfig->GetTabExceptionsProxiesSysteme(), u", "));

  // The custom values stay visible whatever the kind chosen; only their buttons and colours tell
  // whether they can be changed.
  const bool vesk = genre == gcpConfigVesk;
  rbConfigVesk->CocherSansEvenement(vesk);
  edProxyHttpVesk->SetText(FConfig->GetProxyHttpVesk());
  edProxyHttpsVesk->SetText(FConfig->GetProxyHttpsVesk());
  edTabExceptionsProxiesVesk->SetText(
      JoindreNonVides(FConfig->GetTabExceptionsProxiesVesk(), u", "));
  for (TKzButton* b : {btnProxyHttpVesk, btnProxyHttpsVesk, btnTabExceptionsProxiesVesk})
    b->SetEnabled(vesk);
  for (TKzEdit* e : {edProxyHttpVesk, edProxyHttpsVesk, edTabExceptionsProxiesVesk})
    Colorer(e, vesk);

  const bool url = genre == gcpUrlConfig;
  rbUrlConfigProxies->CocherSansEvenement(url);
  edUrlConfigProxies->SetText(FConfig->GetUrlConfigProxies());
  btnUrlConfigProxies->SetEnabled(url);
  Colorer(edUrlConfigProxies, url);

  rbWpad->CocherSansEvenement(genre == gcpWpad);

  // The box has a meaning only when the TLS versions are not those of the system. Otherwise it is
  // disabled and shown unticked, even if the configuration holds true for the old versions; that
  // stored value is not changed.
  const bool tlsChoisi = !FConfig->GetUtiliserVersionsTLSDuSysteme();
  cbAnciennesVersionsTLS->SetEnabled(tlsChoisi);
  CocherSansEvenement(*cbAnciennesVersionsTLS, tlsChoisi && FConfig->GetAnciennesVersionsTLS());

  // The table is replaced before the list is refreshed, because the refreshed list asks for its
  // count and texts again. In the other order it could show proxies already deleted.
  FProxiesAvecInfoAuth = FConfig->GetTabProxiesAvecInfoAuth();
  const bool aucun = FProxiesAvecInfoAuth.empty();
  lstProxiesAvecInfoAuth->Actualiser(false);
  // The inner list and its trash button may both be absent, hence the two tests. The button is
  // disabled with an empty table, as there is nothing to delete.
  if (TKzSkinListe* liste = lstProxiesAvecInfoAuth->ListeChoix)
    if (auto* poubelle = liste->GetBoutonInterne(bPoubelle)) poubelle->SetEnabled(!aucun);
  lbAucunInfoAuth->SetVisible(aucun);
  if (aucun) lbAucunInfoAuth->BringToFront();
  lstProxiesAvecInfoAuth->Invalidate();
}

void TFicheConfigClientsHttp::rbConfigSystemeClick(TObject*) {
  // The handler does not refresh the form: the display follows when the configuration signals the
  // change to the subscription. The other three radio buttons work the same way.
  FConfig->SetGenreConfigProxy(gcpConfigSysteme);
}
void TFicheConfigClientsHttp::rbConfigVeskClick(TObject*) {
  FConfig->SetGenreConfigProxy(gcpConfigVesk);
}
void TFicheConfigClientsHttp::rbUrlConfigProxiesClick(TObject*) {
  FConfig->SetGenreConfigProxy(gcpUrlConfig);
}
void TFicheConfigClientsHttp::rbWpadClick(TObject*) { FConfig->SetGenreConfigProxy(gcpWpad); }

void TFicheConfigClientsHttp::btnProxyHttpVeskClick(TObject*) {
  // A double click on the box gets here even when the button is disabled, so the kind is tested
  // again; without it a proxy could be chosen while another kind is in force. The last argument is
  // false for HTTP and true for HTTPS.
  if (rbConfigVesk->GetChecked()) ChoisirProxy(FConfig, FAttente, btnProxyHttpVesk, false);
}

void TFicheConfigClientsHttp::btnProxyHttpsVeskClick(TObject*) {
  if (rbConfigVesk->GetChecked()) ChoisirProxy(FConfig, FAttente, btnProxyHttpsVesk, true);
}

void TFicheConfigClientsHttp::btnTabExceptionsProxiesVeskClick(TObject*) {
  if (rbConfigVesk->GetChecked()) ChoisirExceptions(FConfig, btnTabExceptionsProxiesVesk);
}

void TFicheConfigClientsHttp::btnUrlConfigProxiesClick(TObject*) {
  // Same test as for the proxies: the box's double click stays possible when another kind is
  // chosen.
  if (rbUrlConfigProxies->GetChecked()) ChoisirUrlConfig(FConfig, FAttente, btnUrlConfigProxies);
}

void TFicheConfigClientsHttp::btnCopierConfigVeskVersConfigSystemeClick(TObject*) {
  TypeParamConfigAdminWindows parametres;
  // The only request set in the record, so no folder, URL or service action goes with the copy.
  parametres.ChangerConfigHttpSysteme = true;
  OuvrirConfigAdminWindows(this, parametres, FConfig);
}

void TFicheConfigClientsHttp::lstProxiesAvecInfoAuthSurSuppression(
    const std::vector<String>& AProxies) {
  // Reached from the list's content once it has gathered the names. The refresh is called here
  // directly, so the list is up to date on return even without a signal from the configuration.
  FConfig->SupprimerInfoAuthDeProxies(AProxies);
  MettreAJourAffichage();
}

void TFicheConfigClientsHttp::cbAnciennesVersionsTLSClick(TObject*) {
  FConfig->SetAnciennesVersionsTLS(cbAnciennesVersionsTLS->GetChecked());
}

void TFicheConfigClientsHttp::ChercherMeilleureConfiguration(bool AMessageSiAucune) {
  const TypeTabPropositionsModifConfigClientsHttp propositions =
      SousPatience(ChargerChaine(FicheConfigClientsHttp_RS_Titre),
                   [&] { return FConfig->RechercherAutresConfig(FAttente); });
  // Proposals are shown in their own window. With none, the message depends on the caller: the
  // test button passes true because the user expects an answer, the search started at showing
  // passes false and stays silent.
  if (!propositions.empty())
    TContenuSelecProposition::AfficherPropositions(FConfig, propositions);
  else if (AMessageSiAucune)
    ErreurSimple(ChargerChaine(FicheConfigClientsHttp_RS_AucuneMeilleure));
}

void TFicheConfigClientsHttp::btnTesterClick(TObject*) {
  // With Shift and Ctrl held down, the test of the current configuration is skipped and the search
  // starts at once.
  if (!ShiftEtCtrlEnfonces()) {
    const TypeTabResultatsTestsConfigClientsHttp resultats = SousPatience(
        ChargerChaine(FicheConfigClientsHttp_RS_Titre), [&] { return FConfig->Tester(FAttente); });
    const bool echec = AuMoinsUnTestEnEchec(resultats);
    // The options are 1 when every test passed and 1 | 2 = 3 when at least one failed. The search
    // below runs only if a test failed and the results window returned true; a success ends here
    // whatever it returned.
    const bool demandee = TContenuSelecResultat::AfficherResultats(
        FConfig, ChargerChaine(FicheConfigClientsHttp_RS_TestConfigCourante), resultats,
        static_cast<uint8_t>(1 | (echec ? 2 : 0)));
    if (!echec || !demandee) return;
  }
  ChercherMeilleureConfiguration(true);
}

void TFicheConfigClientsHttp::btnFermerClick(TObject*) { ModalResult = mrClose; }

void TFicheConfigClientsHttp::SurAffichage() {
  TImplemente::SurAffichage();
  // Posted rather than called, so the search, which opens a waiting window, starts from the
  // message loop after this method has returned.
  if (FProposerModifications) PostMessage(GetHandle(), WM_PROPOSER_MODIFICATIONS, 0, 0);
}

void TFicheConfigClientsHttp::ProposerModificationsDifferees() {
  // Pending messages are handled first, and one of them may close the form; ModalResult is then no
  // longer mrNone and the search is dropped instead of opening windows over a closing form.
  Application()->ProcessMessages();
  if (ModalResult != mrNone) return;
  ChercherMeilleureConfiguration(false);
}

void TFicheConfigClientsHttp::WndProc(TMessage& AMessage) {
  // The private message ends here and is not passed to the base class; all others are.
  if (AMessage.Msg == WM_PROPOSER_MODIFICATIONS) {
    ProposerModificationsDifferees();
    return;
  }
  TImplemente::WndProc(AMessage);
}
