/*
 * Carries a table's records between in-memory content and file bytes in two separate steps: a
 * conversion fills or reads a record buffer, and a serialisation moves that buffer through the
 * caller's formatter. Writing therefore runs MemoireVersFichier and then
 * EcrireEnregistrementFichier, and reading runs LireEnregistrementFichier and then
 * FichierVersMemoire. The default buffer and, for a ciphered table, the private stream belong to
 * the table and serve both directions, so two records must not be in progress on one table at
 * once. Serialisation failures leave as file exceptions, while conversions report through an
 * IResultat.
 */
#include "relay/base/Tables/NetTable.h"

#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/ChainesChiffrees.h"

namespace {

// Empties the private stream of a ciphered table, wiping the clear record, when a record is done
// with.
class TViderFlux {
 public:
  explicit TViderFlux(TFluxMemoire& AFlux) : FFlux(AFlux) {}
  // Runs on return and on a throw alike, so a failed serialisation leaves no clear bytes behind
  // for the next record.
  ~TViderFlux() {
    TBytes octets = FFlux.Detacher();
    Effacer(octets);
    FFlux.SetPosition(0);
  }
  TViderFlux(const TViderFlux&) = delete;
  TViderFlux& operator=(const TViderFlux&) = delete;

 private:
  TFluxMemoire& FFlux;
};

// A table class's SerialisateurPourType as the automatic serialisation asks it.
class TFournisseurClasseTable : public IFournisseurSerialisateursTypes {
 public:
  explicit TFournisseurClasseTable(TCustomNetTable::TypeSerialisateurPourType AFonction)
      : FFonction(AFonction) {}

  IPtr<ISerialisateurParametre> SerialisateurPourType(const TTypeInfo& AType) override {
    return FFonction(AType);
  }

 private:
  TCustomNetTable::TypeSerialisateurPourType FFonction;
};

}  // namespace

IPtr<ISerialisateurParametre> TCustomNetTable::SerialisateurPourType(const TTypeInfo& AType) {
  if (&AType == &TypeInfoDe<TypeChaineChiffree>() ||
      &AType == &TypeInfoDe<TypeChaineChiffreeSensible>())
    throw Exception(u"Type interdit dans une structure de ce genre");
  return nullptr;
}

IPtr<ISerialisateurParametre> TCustomNetTable::CreerSerialisateur(
    const TTypeInfo& AType, const TOperationsValeur& AOperations,
    TypeSerialisateurPourType ASerialisateurPourType) {
  // Lives on this function's stack, so the address handed over below is good only until the
  // serialiser has been built.
  TFournisseurClasseTable fournisseur(ASerialisateurPourType);
  return CreerSerialisateurAuto(AType, AOperations, &fournisseur);
}

// The initialisers rely on the declaration order of the members: FSerialisateur creates
// FEnregistrement, and FFluxPrive must exist before FFormateurPrive is bound to it. ASerialisateur
// must not be null, nor AChiffreur when AChiffree is true.
TCustomNetTable::TCustomNetTable(IInfosNetBase* ABase, String ANom,
                                 IPtr<ISerialisateurParametre> ASerialisateur,
                                 IPtr<IChiffreurBase> AChiffreur, bool AChiffree,
                                 TypeSensibiliteDonnees ASensibilite)
    : TCustomNetDonnee(ABase, std::move(ANom)),
      FSerialisateur(std::move(ASerialisateur)),
      FEnregistrement(FSerialisateur->CreerConteneur(u"EnregistrementFichier")),
      FChiffreur(std::move(AChiffreur)),
      FChiffree(AChiffree),
      FSensibilite(ASensibilite),
      FFormateurPrive(CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), FFluxPrive)) {}

// The buffer goes back in the body because FSerialisateur, which made it, is still alive there;
// members are destroyed afterwards.
TCustomNetTable::~TCustomNetTable() { FSerialisateur->LibererConteneur(FEnregistrement, true); }

// The same value goes to Chiffrer and Dechiffrer, so a record must be read with the sensitivity it
// was written with.
int32_t TCustomNetTable::PositionChiffreur() const {
  return FSensibilite == TypeSensibiliteDonnees::SD_Sensible ? 1 : 0;
}

IPtr<IResultat> TCustomNetTable::ConvertirFichierVersMemoire(const void* AEnregistrement,
                                                             void* AContenu, int32_t AMode) {
  (void)AMode;
  // Both addresses must hold the serialiser's own type; a subclass whose two layouts differ has to
  // override both directions.
  FSerialisateur->Copier(AEnregistrement, AContenu, true);
  return nullptr;
}

IPtr<IResultat> TCustomNetTable::ConvertirMemoireVersFichier(const void* AContenu,
                                                             void* AEnregistrement, int32_t AMode,
                                                             uint32_t ANumero) {
  (void)AMode;
  (void)ANumero;
  FSerialisateur->Copier(AContenu, AEnregistrement, true);
  return nullptr;
}

IPtr<IResultat> TCustomNetTable::ApresConversionFichier(const void* AEnregistrement,
                                                        uint32_t ANumero, void* AContenu) {
  (void)AEnregistrement;
  (void)ANumero;
  (void)AContenu;
  return nullptr;
}

IPtr<IResultat> TCustomNetTable::FichierVersMemoire(void* AContenu, int32_t AMode) {
  return ConvertirFichierVersMemoire(FEnregistrement->AdresseValeur(), AContenu, AMode);
}

IPtr<IResultat> TCustomNetTable::MemoireVersFichier(const void* AContenu, int32_t AMode,
                                                    uint32_t ANumero,
                                                    TConteneurParametre& AEnregistrement) {
  // The buffer serves one article after another: without this reset, a field the conversion leaves
  // unset would carry the previous article's value.
  FSerialisateur->Finaliser(AEnregistrement.AdresseValeur(), true);
  return ConvertirMemoireVersFichier(AContenu, AEnregistrement.AdresseValeur(), AMode, ANumero);
}

void TCustomNetTable::EcrireEnregistrementFichier(IBinaryFormatter& AFormateur,
                                                  TConteneurParametre& AEnregistrement) {
  try {
    if (!FChiffree) {
      FSerialisateur->Serialiser(AEnregistrement, AFormateur, TFSTout::Classe(), false);
      return;
    }
    const TViderFlux vider(FFluxPrive);
    IBinaryFormatter& prive = *FFormateurPrive;
    // Strings inside the block follow the caller's encoding; the read side sets it the same way,
    // and the two must agree.
    prive.SetEncodage(AFormateur.GetEncodage());
    FSerialisateur->Serialiser(AEnregistrement, prive, TFSTout::Classe(), false);
    TBytes chiffre;
    // Ciphering ends before AFormateur is touched, so a failure up to here leaves no partial block
    // in the caller's stream.
    FChiffreur->Chiffrer(chiffre, FFluxPrive.Octets(), PositionChiffreur());
    AFormateur.EcrireOctets(chiffre);
  } catch (const Exception& e) {
    throw EExceptionEcritureFichier(CreerErreur(e.Message()));
  }
}

void TCustomNetTable::LireEnregistrementFichier(IBinaryFormatter& AFormateur,
                                                TConteneurParametre& AEnregistrement) {
  try {
    if (!FChiffree) {
      FSerialisateur->Deserialiser(AEnregistrement, AFormateur, TFSTout::Classe(), false);
      return;
    }
    const TViderFlux vider(FFluxPrive);
    // Takes the whole block at once, so the caller's formatter is already past this record when
    // deciphering starts.
    const TBytes chiffre = AFormateur.LireOctets();
    TBytes clair;
    FChiffreur->Dechiffrer(clair, chiffre, 0, PositionChiffreur());
    FFluxPrive.Ecrire(clair.data(), clair.size());
    Effacer(clair);
    // Each record is a message of its own: its reads are bounded by its bytes, not by the
    // records read before it.
    FFormateurPrive->RelireDepuis(0);
    IBinaryFormatter& prive = *FFormateurPrive;
    prive.SetEncodage(AFormateur.GetEncodage());
    FSerialisateur->Deserialiser(AEnregistrement, prive, TFSTout::Classe(), false);
  } catch (const Exception&) {
    throw EExceptionLectureFichier(nullptr);
  }
}
