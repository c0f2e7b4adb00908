#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "console/application/InstanciateurFrameAdminServeur.h"
#include "console/application/InstanciateurGestionServeurAdministre.h"

// What a product's console fills in at start (TApplicationAdminServeur::Personnaliser).

// The product's look and texts.
struct TypePersonnalisationAffichage {
  String NomImageProduit;            // at the top of the navigation bar
  String NomImageVerrouillage;       // shown while the console is locked
  String LogoEnteteFicheAssistance;  // of the support-assistance form
  bool StrechImageVerrouillage = false;
  // The optional start button: its picture and its tip message's identifier (empty: none).
  String NomImageBoutonDemarrer;
  String IdentifiantMFicheDemarrer;
  TJeuxCouleurs JeuxCouleursAffichage;
  TColor CouleurFond = 0;
  String TitreMenuAjoutServeur;
  // Empty: adding a server asks no confirmation.
  String MessageConfirmationAjoutServeur;
  String MessageConfirmationSuppressionServeurSansSWin;
  String MessageConfirmationSuppressionServeurAvecSWin;
  // The pages of the Windows administration tool that the configuration menu offers besides, as
  // bits of TypeAffichageConfigAdminWindows.
  uint8_t OptionsAdminConfigSuppl = 0;
  int32_t MinHeight = 0;
  int32_t MinWidth = 0;
  bool OcculterModificationLibelles = false;

  // Every field empty, zero or false but the two removal questions.
  void Init();
};

// How the managed servers are made. The factory of managed-server entities and their banner's
// come with the relay's managed server; until then only the limit.
struct TypePersonnalisationInstanciationServeursAdministres {
  // Makes the managed-server entities of the product.
  IPtr<IInstanciateurGestionServeurAdministre> Instanciateur;
  // 0: no server may be added.
  int32_t NombreMaximumServeurs = 0;
  // Builds the managed servers' banners; null: none.
  IPtr<IInstanciateurFrameAdminServeur> InstanciateurFrameBandeau;
};

// The extra entity shown first in the server bar (the page of the servers administered at a
// distance), handed as its object; null: none.
struct TypePersonnalisationInstanciateurServeurs {
  IPtr<IInterface> EntiteInstanciateurServeurs;
  // Builds that entity's banner; null: none.
  IPtr<IInstanciateurFrameAdminServeur> InstanciateurFrameBandeau;
};
