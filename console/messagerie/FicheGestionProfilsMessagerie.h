#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Selection/KzInfoColonneClientGraphique.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Internet/ServicesMessagerieServeur.h"
#include "console/messagerie/AffichageProfilsMessagerie.h"
#include "console/messagerie/FrameParametresMessagerie.h"

class TFicheGestionProfilsMessagerie;

// The list's one column, the profile names, edited in place.
class TInfoColProfilMessagerie final : public TKzInfoColonneSuppressionDefinirColonnesAEradiquer {
 public:
  KZ_CLASSE(TInfoColProfilMessagerie, TKzInfoColonneSuppressionDefinirColonnesAEradiquer)
  TInfoColProfilMessagerie(TFicheGestionProfilsMessagerie& AFiche,
                           TAffichageProfilsMessagerie& AAffichageProfils, StringView ANom,
                           int32_t ALargeur);

  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListQovDrawState AState) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect,
                            TListQovDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AResultat,
                                 bool& AContinuer) override;

 private:
  TFicheGestionProfilsMessagerie& FFiche;
  TAffichageProfilsMessagerie& FAffichageProfils;
};

// "Gestion des profils d'envoi d'e-mails": the mail-sending profiles a server keeps, listed,
// created, renamed, edited and deleted in a local table; the changes go to the server only when
// the form is validated. Main thread.
class TFicheGestionProfilsMessagerie : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheGestionProfilsMessagerie, TKzSkinForm)
  TFicheGestionProfilsMessagerie(TCleComposant ACle, TComponent* AOwner);

  // Nothing without AService. Its profiles are read first (a failure reaches the caller), the
  // form shown modally, and on OK the changes sent: the deletions until the first failure, then
  // every creation and change; the failures are listed in one message.
  static void Executer(const IPtr<IInformationApplication>& AInformationApplication,
                       const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente,
                       bool AModifiable, const IPtr<IServiceProfilsMessagerie>& AService,
                       bool AAnciennesVersionsTLS);

  void Preparer(const IPtr<IInformationApplication>& AInformationApplication,
                const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente,
                bool AAnciennesVersionsTLS);
  void SetModifiable(bool AModifiable);
  void ChargerProfils(IServiceProfilsMessagerie& AService);
  void EnvoyerModifications(IServiceProfilsMessagerie& AService);

  // The name typed in row ARow (the creation row, or a profile's); false when the table refused
  // it, the duplicate-name message then shown.
  bool AppliquerNom(int32_t ARow, const String& ANom);
  // The profile of grid row ARow, or null.
  TypeAffProfilMessagerie* GetProfilDeLigne(int32_t ARow) const;
  TypeAffProfilMessagerie* ProfilSelectionne() const;
  // The current profile kept, then the grid row of AProfil selected and shown.
  void SelectionnerProfil(const TypeAffProfilMessagerie& AProfil);
  // The frame's configuration kept in the selected profile when it changed.
  void EnregistrerProfilCourant();

  TAffichageProfilsMessagerie& GetAffichage() { return FAffichage; }
  const std::vector<String>& GetSuppressions() const { return FSuppressions; }
  bool GetModifiable() const { return FModifiable; }

  void ListeProfilsSurRequeteCreation(TObject* ASender, TListCoord ACell, bool& AResultat);
  void ListeProfilsSurRequeteSelection(TObject* ASender, TListCoord ACell, bool& AResultat);
  void ListeProfilsSurSelection(TObject* ASender);
  void ListeProfilsSurSuppression(TObject* ASender);
  void ListeProfilsSurAccederInfoFantome(TObject* ASender, int32_t ACol, int32_t ARow,
                                         String& AResultat);
  void ListeProfilsResize(TObject* ASender);
  void BtnValiderClick(TObject* ASender);

  TKzSkinPanel* PanelListe = nullptr;
  TKzSkinListe* ListeProfils = nullptr;
  TKzSkinPanel* PanelParametres = nullptr;
  TFrameParametresMessagerie* Frame = nullptr;
  TKzSkinPanel* PanelBoutons = nullptr;
  TKzButton* BtnValider = nullptr;
  TKzButton* BtnAnnuler = nullptr;

 protected:
  void InitialiserFiche() override;

 private:
  friend class TInfoColProfilMessagerie;
  void EditerNom(int32_t ARow);
  // The list's in-place editor.
  bool SaisirNom(String& ANom);
  void Rafraichir();

  bool FModifiable = false;
  TAffichageProfilsMessagerie FAffichage;
  std::vector<String> FSuppressions;  // identifiers, in the order deleted
};

// The default configuration of a new profile: port 587, 10 s, STARTTLS, no authentication.
TypeConfigSmtp ConfigSmtpProfilParDefaut();
