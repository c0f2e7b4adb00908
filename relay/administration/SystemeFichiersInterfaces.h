/*
 * Declares the contract between a console and the file workers. A worker is registered under a
 * target name with EnregistrementCible; the console then calls the service with that name first,
 * and the worker interface has the same operation without it. The methods return void: six
 * operations take a typed result callback and a status callback, while creating or renaming a
 * folder, editing a share and saving a file take the status callback alone. The two interfaces
 * repeat each other's parameters, so a change to an operation has to be made in both.
 */
#pragma once

// What a console calls to browse and edit the files of the relay's machine, the workers that
// serve each target, and the callbacks through which every answer comes back. Records have each
// field at its offset on the original 64-bit platform.

#include <cstdint>
#include <vector>

#include "CommunProduits/Communication/Rappels/InterfacesCallbackStatut.h"
#include "CommunProduits/Communication/Rappels/SerialisateurParametreCallback.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// A display name and its path, used for local disks and remembered shares alike; which of the two
// an entry is depends only on the list that holds it.
struct TypeDisqueOuPartage {
  String Nom;
  String Chemin;
  // Compares both fields, so two entries with the same path but different names are not equal.
  friend bool operator==(const TypeDisqueOuPartage&, const TypeDisqueOuPartage&) = default;
};
// The total size comes first, then each field with its offset: two strings of 8 bytes each make
// 16.
KZ_ENREGISTREMENT_INVOCABLE(TypeDisqueOuPartage, 16, (Nom, 0), (Chemin, 8))

struct TypeInfosServeur {
  String NomUtilisateur;
  String NomDomaine;
  String NomMachineServeur;
  std::vector<TypeDisqueOuPartage> DisquesLocaux;
  std::vector<TypeDisqueOuPartage> PartagesMemorises;
};
// These are declared offsets, not those of the C++ struct: each list counts for 8 bytes, like a
// string, so five fields give 40, although a std::vector usually takes more. Do not replace them
// with offsetof or sizeof.
KZ_ENREGISTREMENT_INVOCABLE(TypeInfosServeur, 40, (NomUtilisateur, 0), (NomDomaine, 8),
                            (NomMachineServeur, 16), (DisquesLocaux, 24), (PartagesMemorises, 32))

struct TypeFichierOuRepertoire {
  // RepertoiresEtFichiers fills this record by position (kind, name, size, date), so reordering
  // the fields means changing that initialiser too. False stands for a folder.
  bool EstUnFichier = false;
  // The bare name, without its folder: the receiver has to join it to the path it asked for.
  String Nom;
  int64_t Taille = 0;
  TDateTime DateModification;
};
// The bool at 0 is followed by 7 unused bytes, so that the name starts at 8; size and date follow
// at 16 and 24, for 32 in all. The fields are listed by hand: one added to the struct is not
// described until it is listed here.
KZ_ENREGISTREMENT_INVOCABLE(TypeFichierOuRepertoire, 32, (EstUnFichier, 0), (Nom, 8), (Taille, 16),
                            (DateModification, 24))

using TypeDisquesOuPartages = std::vector<TypeDisqueOuPartage>;
using TypeFichiersOuRepertoires = std::vector<TypeFichierOuRepertoire>;

// The result callbacks have this same shape: one Invoke that carries the whole answer. A request
// run by TServiceSystemeFichiersAvecResultat calls Invoke first and the success status after it;
// when the operation raises, only the status callback is called, with the error text, so a console
// must not wait for Invoke alone.
KZ_INTERFACE_INVOCABLE(ICallbackInfoServeur, "{0B8F6C2E-5D1A-4E37-9C64-2A7E1F3B8D90}", IInterface,
                       (Invoke, void, (Valeur, TypeInfosServeur, AInfos)));
// The shares alone, in the record type that TypeInfosServeur uses for them. EditerPartage answers
// with a status only, so a console that wants the list after a change asks for it with
// GetPartageMemorises.
KZ_INTERFACE_INVOCABLE(ICallbackPartageMemorises, "{6E2D9A41-8B3C-4F75-A1E6-7C9D0B2F4A58}",
                       IInterface,
                       (Invoke, void, (Valeur, TypeDisquesOuPartages, APartagesMemorises)));
// A plain yes or no: VerifierAccessibiliteChemin gives the same false for an empty path, a missing
// entry, a folder where a file was expected and a refused write, so the reason cannot be told from
// it.
KZ_INTERFACE_INVOCABLE(ICallbackAccesChemin, "{C47A1E93-2F6B-4D08-B5E2-9A3D6F1C7E24}", IInterface,
                       (Invoke, void, (Valeur, bool, AEstAccessible)));
// RepertoiresFils builds full paths: the sub-folder "data" of "/srv" comes as "/srv/data", which
// can be sent back unchanged as the next ARepertoirePere.
KZ_INTERFACE_INVOCABLE(ICallbackListeRepertoire, "{3F9B7D25-A4E1-4C6A-8D37-5E2B0C9F1A63}",
                       IInterface, (Invoke, void, (Valeur, std::vector<String>, AListRepertoires)));
// Unlike the folder list above, these entries hold names only. RepertoiresEtFichiers does not
// report a listing error, so an empty list does not prove that the folder is empty or even exists.
KZ_INTERFACE_INVOCABLE(ICallbackListeRepertoiresEtFichiers,
                       "{8A1C4E67-D2B9-4F3E-9B05-6C7D8E2A1F49}", IInterface,
                       (Invoke, void,
                        (Valeur, TypeFichiersOuRepertoires, AListFichierOuRepertoires)));
// The whole file in one call, hence a size limit on what can be read. LireContenuFichier returns
// no bytes both for an empty file and for a missing one, so the two look the same here.
KZ_INTERFACE_INVOCABLE(ICallbackContenuFichier, "{E5D3B1A9-7C24-4E8F-A6B2-1D9F3C5E7A08}",
                       IInterface, (Invoke, void, (Valeur, TBytes, AContenu)));

// The special authorisations that the callbacks of the file operations carry, but those of
// GetInfosServeur.
inline constexpr int32_t kAutorisationsRappelsFichiers = 0x800000;

// The ten file operations of one target; each answers through its callbacks only.
KZ_INTERFACE_INVOCABLE(
    ICallbackWorkerServiceSystemeFichiersADistance, "{DA1A6ECD-9B07-43CF-8BB3-A675001098E1}",
    IInterface,
    (GetInfosServeur, void, (Valeur, IPtr<ICallbackInfoServeur>, ACallback, 0),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallbackAttente, 0)),
    (GetPartageMemorises, void,
     (Valeur, IPtr<ICallbackPartageMemorises>, ACallback, kAutorisationsRappelsFichiers),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallbackAttente, kAutorisationsRappelsFichiers)),
    (TestAccesChemin, void, (Valeur, String, AChemin), (Valeur, bool, ACheminEstUnFichier),
     (Valeur, bool, AVerifierDroitEcrire),
     (Valeur, IPtr<ICallbackAccesChemin>, ACallback, kAutorisationsRappelsFichiers),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallbackAttente, kAutorisationsRappelsFichiers)),
    (GetRepertoiresFils, void, (Valeur, String, ARepertoirePere), (Valeur, bool, AFichiersCaches),
     (Valeur, IPtr<ICallbackListeRepertoire>, ACallback, kAutorisationsRappelsFichiers),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallbackAttente, kAutorisationsRappelsFichiers)),
    (GetRepertoiresEtFichiers, void, (Valeur, String, ARepertoirePere),
     (Valeur, std::vector<String>, AFiltres), (Valeur, bool, AFichiersCaches),
     (Valeur, IPtr<ICallbackListeRepertoiresEtFichiers>, ACallback,
      kAutorisationsRappelsFichiers),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallbackAttente, kAutorisationsRappelsFichiers)),
    (CreerDossier, void, (Valeur, String, ADossierPere), (Valeur, String, ANouveauRepertoire),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallback, kAutorisationsRappelsFichiers)),
    (RenommerDossier, void, (Valeur, String, ADossierPere), (Valeur, String, AAncienNom),
     (Valeur, String, ANouveauNom),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallback, kAutorisationsRappelsFichiers)),
    (EditerPartage, void, (Valeur, String, ANomPartage), (Valeur, bool, APartage),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallback, kAutorisationsRappelsFichiers)),
    (RecupererContenuFichier, void, (Valeur, String, AChemin),
     (Valeur, IPtr<ICallbackContenuFichier>, ACallback, kAutorisationsRappelsFichiers),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallbackAttente, kAutorisationsRappelsFichiers)),
    (EnregistrerContenuFichier, void, (Valeur, String, AChemin), (Valeur, TBytes, AContenu),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallback, kAutorisationsRappelsFichiers)));

// The same operations for the target ACible, forwarded to the worker registered under it.
KZ_INTERFACE_INVOCABLE(
    IServiceSystemeFichiersADistance, "{A3D3C499-56E2-42F8-83B7-6D1A35AA2205}", IInterface,
    (EnregistrementCible, void, (Valeur, String, ACible),
     (Valeur, IPtr<ICallbackWorkerServiceSystemeFichiersADistance>, AWorker,
      kAutorisationsRappelsFichiers)),
    (GetInfosServeur, void, (Valeur, String, ACible),
     (Valeur, IPtr<ICallbackInfoServeur>, ACallback, 0),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallbackAttente, 0)),
    (GetPartageMemorises, void, (Valeur, String, ACible),
     (Valeur, IPtr<ICallbackPartageMemorises>, ACallback, kAutorisationsRappelsFichiers),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallbackAttente, kAutorisationsRappelsFichiers)),
    (TestAccesChemin, void, (Valeur, String, ACible), (Valeur, String, AChemin),
     (Valeur, bool, ACheminEstUnFichier), (Valeur, bool, AVerifierDroitEcrire),
     (Valeur, IPtr<ICallbackAccesChemin>, ACallback, kAutorisationsRappelsFichiers),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallbackAttente, kAutorisationsRappelsFichiers)),
    (GetRepertoiresFils, void, (Valeur, String, ACible), (Valeur, String, ARepertoirePere),
     (Valeur, bool, AFichiersCaches),
     (Valeur, IPtr<ICallbackListeRepertoire>, ACallback, kAutorisationsRappelsFichiers),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallbackAttente, kAutorisationsRappelsFichiers)),
    (GetRepertoiresEtFichiers, void, (Valeur, String, ACible), (Valeur, String, ARepertoirePere),
     (Valeur, std::vector<String>, AFiltres), (Valeur, bool, AFichiersCaches),
     (Valeur, IPtr<ICallbackListeRepertoiresEtFichiers>, ACallback,
      kAutorisationsRappelsFichiers),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallbackAttente, kAutorisationsRappelsFichiers)),
    (CreerDossier, void, (Valeur, String, ACible), (Valeur, String, ADossierPere),
     (Valeur, String, ANouveauRepertoire),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallback, kAutorisationsRappelsFichiers)),
    (RenommerDossier, void, (Valeur, String, ACible), (Valeur, String, ADossierPere),
     (Valeur, String, AAncienNom), (Valeur, String, ANouveauNom),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallback, kAutorisationsRappelsFichiers)),
    (EditerPartage, void, (Valeur, String, ACible), (Valeur, String, ANomPartage),
     (Valeur, bool, APartage),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallback, kAutorisationsRappelsFichiers)),
    (RecupererContenuFichier, void, (Valeur, String, ACible), (Valeur, String, AChemin),
     (Valeur, IPtr<ICallbackContenuFichier>, ACallback, kAutorisationsRappelsFichiers),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallbackAttente, kAutorisationsRappelsFichiers)),
    (EnregistrerContenuFichier, void, (Valeur, String, ACible), (Valeur, String, AChemin),
     (Valeur, TBytes, AContenu),
     (Valeur, IPtr<ICallbackStatutOperation>, ACallback, kAutorisationsRappelsFichiers)));
