#pragma once

// What the product's main server tells of the clients connected to it, and what it lets an
// administrator do to them, reached by a console through the relay's routing.

#include <array>
#include <cstdint>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Securite/Droits/ModeDeconnexionApplicatif.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/ColonnesUtilisateursConnectes.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "CommunProduits/Systeme/Versions.h"

// What a line of the connected-users list stands for: a session, a relay grouping the users it
// carries, or a kind of user grouping its sessions.
enum class TypeGenreCumulUtilisateurConnecte : uint8_t { gcuc_aucun, gcuc_vevezo, gcuc_mode };
KZ_DECRIRE_ENUMERATION(TypeGenreCumulUtilisateurConnecte, gcuc_aucun, gcuc_vevezo, gcuc_mode)

// One connected session as the main server reports it; the list's own fields (tree, display
// texts) travel empty.
struct TypeAffUtilisateurConnecte {
  int32_t ValeurTri = 0;
  bool Visible = false;
  bool Deploye = false;
  bool Deployable = false;
  uint32_t Pere = 0;
  bool ConnexionDirecte = false;
  TGUID IdentifiantPasserelle;
  TGUID IdSession;
  uint32_t IdentUtilisateur = 0;
  TypeGenreApplicationVesk GenreClient{};
  TypeStatutConnexion Statut{};
  TypeProduitMorvane Produit{};
  String Poste;
  String Espace;
  String StrVersion;
  String StrIdentite;
  String StrBase;
  TypeGenreBaseDemandee GenreBaseDemandee = GBD_Nul;
  // 0 administrative staff, 1 teacher, 2 school-life staff.
  uint8_t GenreUtilisateur = 0;
  TDateTime HeureConnexion;  // zero when not known
  bool ModeExclusif = false;
  bool ModeExclusifVerrouille = false;
  std::array<String, 7> StrAffiche;  // by TypeColonneUtilisateurConnecte
  TypeGenreCumulUtilisateurConnecte GenreCumul{};
  TypeVersion Version;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeAffUtilisateurConnecte, 192, (ValeurTri, 0), (Visible, 4),
                            (Deploye, 5), (Deployable, 6), (Pere, 8), (ConnexionDirecte, 12),
                            (IdentifiantPasserelle, 16), (IdSession, 32), (IdentUtilisateur, 48),
                            (GenreClient, 52), (Statut, 53), (Produit, 54), (Poste, 56),
                            (Espace, 64), (StrVersion, 72), (StrIdentite, 80), (StrBase, 88),
                            (GenreBaseDemandee, 96), (GenreUtilisateur, 97),
                            (HeureConnexion, 104), (ModeExclusif, 112),
                            (ModeExclusifVerrouille, 113), (StrAffiche, 120), (GenreCumul, 176),
                            (Version, 184))

using TAffUtilisateurConnecteDynArray = std::vector<TypeAffUtilisateurConnecte>;
// A client asked for its information: its session and its workstation's name.
struct TypeSessionClient {
  TGUID IdSession;
  String NomPoste;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeSessionClient, 24, (IdSession, 0), (NomPoste, 16))
using TypeSessionsClients = std::vector<TypeSessionClient>;

// Where the main server sends what the clients asked answered.
KZ_INTERFACE_INVOCABLE(INotifInfosClients, "{2F6B0C1E-8D37-4A95-B1E4-6C03D9A7F582}", IInterface,
                       (SurInfosClient, void, (Const, TGUID, AIdSession),
                        (Const, String, AInfos)));

KZ_INTERFACE_INVOCABLE(
    IServiceInfosServeur, "{515466C2-8F10-4456-A893-DC85B95C1558}", IInterface,
    (GetInfosClientsConnectes, void, (Valeur, TypeFiltresAffSession, AFiltres),
     (Out, bool, AServeurModeExclusif), (Out, TAffUtilisateurConnecteDynArray, ATableau)),
    (DeconnecterClientConnecte, void, (Const, TGUID, AIdSessionUtilisateur),
     (Valeur, TypeModeDeconnexionApplicatif, AMode)),
    (DemanderInfosClients, void, (Const, TypeSessionsClients, AClientsSuspects)),
    (NombreClientsConnectes, void, (Out, int32_t, ANbClients), (Out, int32_t, ANbVevezo)),
    (GetModeExclusifServeur, void, (Out, bool, AServeurModeExclusif)),
    (SetNotifInfosClients, void, (Const, IPtr<INotifInfosClients>, ANotifInfosClients)),
    (GetIdentServeurDonnees, uint32_t));
