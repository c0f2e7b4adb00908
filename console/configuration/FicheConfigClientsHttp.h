/*
 * Lays out an editing form over an IConfigClientsHttp: radio buttons for where the proxies come
 * from, their text fields, a list of proxies with credentials and a box for old TLS versions. The
 * configuration and the wait service come in through the constructor and stay in members, so the
 * click handlers need no other context than the form. The form is also the container of its
 * selection list, whose notices it accepts and ignores. The control pointers start out null and
 * are public, as are the handlers, so outside code can reach both.
 */
#pragma once

#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Selection/ContenuSelec.h"
#include "CommunProduits/Affichage/Selection/TypeListeSelec.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

// A forward declaration is enough while this header handles the type by pointer; code that calls
// into the list needs its full definition.
class TListeSelec;
class TContenuProxiesAvecInfoAuth;

// "Configuration HTTP": how the program's requests reach the Internet, the proxies with stored
// credentials, old TLS versions, tests and proposals. Every change goes through the configuration,
// to which the form subscribes and which it shows again on each notice. Main thread.
class TFicheConfigClientsHttp : public TImplemente<TKzSkinForm, IContainerListeSelec> {
 public:
  KZ_CLASSE(TFicheConfigClientsHttp, TKzSkinForm)
  TFicheConfigClientsHttp(TCleComposant ACle, TComponent* AOwner, IPtr<IConfigClientsHttp> AConfig,
                          IPtr<IAttente> AAttente, bool AProposerModifications);

  void MettreAJourAffichage();

  // These handlers have the one-sender signature that TNotifyEvent binds;
  // lstProxiesAvecInfoAuthSurSuppression, which takes a list of proxies, needs another kind of
  // event.
  void rbConfigSystemeClick(TObject* ASender);
  void rbConfigVeskClick(TObject* ASender);
  void rbUrlConfigProxiesClick(TObject* ASender);
  void rbWpadClick(TObject* ASender);
  void btnProxyHttpVeskClick(TObject* ASender);
  void btnProxyHttpsVeskClick(TObject* ASender);
  void btnTabExceptionsProxiesVeskClick(TObject* ASender);
  void btnUrlConfigProxiesClick(TObject* ASender);
  void btnCopierConfigVeskVersConfigSystemeClick(TObject* ASender);
  void lstProxiesAvecInfoAuthSurSuppression(const std::vector<String>& AProxies);
  void cbAnciennesVersionsTLSClick(TObject* ASender);
  void btnTesterClick(TObject* ASender);
  void btnFermerClick(TObject* ASender);
  // The proposals searched at opening (the posted message's work), unless the form was closed
  // meanwhile.
  void ProposerModificationsDifferees();

  // The proxies of the credentials list, in its order.
  const std::vector<String>& GetTabProxiesAvecInfoAuth() const { return FProxiesAvecInfoAuth; }
  // Null until the list has been created, like the control members below.
  TListeSelec* GetListeProxiesAvecInfoAuth() const { return lstProxiesAvecInfoAuth; }

  // These pointers start at null, so code that can run before the controls exist must test them
  // first.
  TKzPanelTitre* ptChoixProxy = nullptr;
  TKzRadioButton* rbConfigSysteme = nullptr;
  TKzLabel* lbProxyHttpSysteme = nullptr;
  TKzEdit* edProxyHttpSysteme = nullptr;
  TKzLabel* lbProxyHttpsSysteme = nullptr;
  TKzEdit* edProxyHttpsSysteme = nullptr;
  TKzLabel* lbTabExceptionsProxiesSysteme = nullptr;
  TKzEdit* edTabExceptionsProxiesSysteme = nullptr;
  TKzRadioButton* rbConfigVesk = nullptr;
  TKzLabel* lbProxyHttpVesk = nullptr;
  TKzEdit* edProxyHttpVesk = nullptr;
  TKzButton* btnProxyHttpVesk = nullptr;
  TKzLabel* lbProxyHttpsVesk = nullptr;
  TKzEdit* edProxyHttpsVesk = nullptr;
  TKzButton* btnProxyHttpsVesk = nullptr;
  TKzLabel* lbTabExceptionsProxiesVesk = nullptr;
  TKzEdit* edTabExceptionsProxiesVesk = nullptr;
  TKzButton* btnTabExceptionsProxiesVesk = nullptr;
  TKzButton* btnCopierConfigVeskVersConfigSysteme = nullptr;
  TKzRadioButton* rbUrlConfigProxies = nullptr;
  TKzEdit* edUrlConfigProxies = nullptr;
  TKzButton* btnUrlConfigProxies = nullptr;
  TKzRadioButton* rbWpad = nullptr;
  TKzPanelTitre* ptAuthentification = nullptr;
  TKzSkinPanel* pnlProxiesAvecInfoAuth = nullptr;
  TListeSelec* lstProxiesAvecInfoAuth = nullptr;
  // Over the list's rows while it is empty.
  TKzSkinPanel* lbAucunInfoAuth = nullptr;
  TKzPanelTitre* ptAnciennesVersionsTLS = nullptr;
  TKzCheckBox* cbAnciennesVersionsTLS = nullptr;
  TKzSkinPanel* fpBoutons = nullptr;
  TKzButton* btnFermer = nullptr;
  TKzButton* btnTester = nullptr;

  // IContainerListeSelec
  void NotifierChangementSelection(IListeSelec*) override {}
  // The interface requires these notices; with empty bodies, a selection, validation, edit or size
  // request reported here changes nothing in the form.
  void NotifierValidation(IListeSelec*, TypeEtatValidation) override {}
  void NotifierModification(IListeSelec*, int32_t, int32_t) override {}
  void NotifierEdition(IListeSelec*, bool) override {}
  void DemanderTaille(IListeSelec*, int32_t, int32_t) override {}

 protected:
  void InitialiserFiche() override;
  void SurAffichage() override;
  void WndProc(TMessage& AMessage) override;
  void AvantDestruction() override;

 private:
  // Declared here without its body, which can therefore change without touching the users of this
  // header.
  class TAbonne;
  void ConstruireControles();
  void Colorer(TKzEdit* AEdit, bool AActif);
  // Searches better configurations under a wait window; AMessageSiAucune: says so when none.
  void ChercherMeilleureConfiguration(bool AMessageSiAucune);

  IPtr<IConfigClientsHttp> FConfig;
  IPtr<IAttente> FAttente;
  // This flag and the two colours below have no initialiser here, unlike the pointers, so they
  // must be set before they are first read.
  bool FProposerModifications;
  TColor FCouleurDesactive;
  TColor FCouleurFenetre;
  IPtr<IAbonneChangementConfigClientsHttp> FAbonne;
  TContenuProxiesAvecInfoAuth* FContenuProxies = nullptr;
  // GetTabProxiesAvecInfoAuth returns a reference to this vector: a caller that keeps it sees
  // later changes, and its iterators may become invalid.
  std::vector<String> FProxiesAvecInfoAuth;
};
