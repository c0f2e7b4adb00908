#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Selection/KzInfoColonneClientGraphique.h"
#include "console/pages/ActionAffichageUtilisateurConnecte.h"
#include "console/pages/TableAffUtilisateursConnectes.h"

class TFrameUtilisateurConnecte;
class TKzSkinListe;

// A column of the connected-users list: the line's text, italic for a user reached through a
// relay (two spaces before the user and the state), the console's own session not editable, the
// state's exclusive-use picture, the application's picture from the page's manager.
class TInfoColUtilisateurConnecte final : public TKzInfoColonneClientGraphique {
 public:
  KZ_CLASSE(TInfoColUtilisateurConnecte, TKzInfoColonneClientGraphique)
  TInfoColUtilisateurConnecte(TFrameUtilisateurConnecte& AFrame,
                              TypeColonneUtilisateurConnecte ATypeCol);

  bool GetInfosCell(uint32_t ANumero, TListQovDrawState& AState,
                    TypeInfosCell& AInfosCell) override;
  // A relay's group line shows its cells like a session's.
  bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul,
                           TypeInfosCell& AInfosCell) override;

 private:
  TFrameUtilisateurConnecte& FFrame;
  TypeColonneUtilisateurConnecte FTypeCol;
};

// The page of the users connected to a relay's main server: the list of Part's table, refreshed by
// the console's refresh service, with the disconnection of the selected users and the request of
// their client programs' information through the page's action. Texts from the server are plain
// text, in cells and hints. Main thread.
class TFrameUtilisateurConnecte final : public TImplemente<TKzSkinFrame, IActualisable> {
 public:
  KZ_CLASSE(TFrameUtilisateurConnecte, TKzSkinFrame)
  TFrameUtilisateurConnecte(TCleComposant ACle, TComponent* AOwner,
                            const IPtr<IServiceInfosServeur>& AServiceInfosServeur);

  // The old action is detached, the new one observed; the console's session is read from it.
  void SetAction(const IPtr<IActionAffichageUtilisateurConnecte>& AAction);
  void SetGestionColonneApplication(const IPtr<IGestionColonneApplication>& AGestion);
  bool GetServeurModeExclusif() const { return FTableAff->GetServeurModeExclusif(); }
  void Actualiser() override;

  TKzSkinListe* GetListeConnections() const { return ListeConnections; }
  TAffichageListeUtilisateurConnecte& GetTableAff() const { return *FTableAff; }
  const TGUID& GetIdSessionConsole() const { return FIdSessionConsole; }
  IGestionColonneApplication* GetGestionColonneApplication() const {
    return FGestionColonneApplication.get();
  }
  // The line shown at a data row (from 1); null when none.
  const TypeAffUtilisateurConnecte* LigneDuRang(int32_t ARang) const;
  // The selected rows' lines, in selection order, null for a row without one.
  std::vector<const TypeAffUtilisateurConnecte*> LignesSelectionnees() const;
  // Before the pop-up menu shows.
  void ConstruireMenu(TObject* ASender);

  void ListeConnectionsSurSuppression(TObject* ASender);
  void ListeConnectionsSurDemanderInfosClients(TObject* ASender);
  void ListeConnectionsSurTrierColonnes(TObject* ASender, const std::vector<int32_t>& ATris);
  void ListeConnectionsBoutonFamillesClick(TObject* ASender);
  void ListeConnectionsSurAccederHint(TObject* ASender, int32_t AColonne, int32_t ALigne,
                                      const String& ANomCol, int32_t& ALargeurSup,
                                      String& AResultat);
  void ListeConnectionsSurForcerHint(TObject* ASender, int32_t ANumLigne, const String& ANomCol,
                                     bool& AResultat);
  void ListeConnectionsSurAccederInfoFantome(TObject* ASender, int32_t ACol, int32_t ARow,
                                             String& AResultat);

  // Made by its description.
  TKzSkinListe* ListeConnections = nullptr;

 protected:
  // The columns, then the first fill.
  void InitialiserFrame() override;
  void DoPostResize() override;
  void AvantDestruction() override;

 private:
  void ConfigurerColonnes();
  void CreerMenu();
  void TransmettreColonnesTri();

  TAffichageListeUtilisateurConnecte* FTableAff = nullptr;
  IPtr<IServiceInfosServeur> FServiceInfosServeur;
  IPtr<IActionAffichageUtilisateurConnecte> FAction;
  IPtr<IGestionColonneApplication> FGestionColonneApplication;
  TGUID FIdSessionConsole;
};
