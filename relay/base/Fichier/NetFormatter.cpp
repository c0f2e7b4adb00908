/*
 * Finds which format a database file has from its first word, then probes its header for the
 * version and the secret without needing a database. LireVersionFichier opens the file and hands
 * it to LireVersionFlux, which picks the format with ClassePourFlux and lets it build a temporary
 * formatter over the stream. Failures of a probe come back as negative codes. The formatter's own
 * operations do nothing until a format overrides them; DebutBloc and FinBloc are there for its
 * length-prefixed sections.
 */
#include "relay/base/Fichier/NetFormatter.h"

#include "CommunProduits/Serialisation/Textes/FluxFichier.h"

int32_t TNetFormatterClass::LireInfosEntete(
    TFlux& AFlux, TypeEchangeurSecret AEchangeur, uint8_t AMode, TypeVersion& AVersion,
    IPtr<IGestionSecretChiffrementSymetrique>& AGestion) const {
  const uint64_t position = AFlux.Position();
  int32_t statut = -1;
  try {
    AFlux.SetPosition(0);
    // There is no database here, so a format that calls Infos() while it reads the header throws
    // and ends as -1.
    TPossede<TNetFormatter> formateur = Creer(AFlux, nullptr, std::move(AEchangeur));
    formateur->LireEnteteFichier(AMode, true);
    statut = formateur->InfosEntete(AVersion, AGestion) ? 1 : -1;
  } catch (const Exception&) {
    statut = -1;
  }
  AFlux.SetPosition(position);
  return statut;
}

TNetFormatter::TNetFormatter(const TNetFormatterClass& AClasse, TFluxFormateur AFlux,
                             IInfosNetBase* AInfos, TypeEchangeurSecret AEchangeur)
    : TBinaryFormatter(TEncodage::UTF8(), std::move(AFlux)),
      FClasse(AClasse),
      FInfos(AInfos),
      FEchangeur(std::move(AEchangeur)) {}

IPtr<IResultat> TNetFormatter::LireEnteteFichier(uint8_t AModeRenouvellement,
                                                 bool AEnteteSeulement) {
  (void)AModeRenouvellement;
  (void)AEnteteSeulement;
  return nullptr;
}

IPtr<IResultat> TNetFormatter::LireDonnee(IPtr<INetDonnee>& ADonnee) {
  ADonnee = nullptr;
  return nullptr;
}

IPtr<IResultat> TNetFormatter::EcrireEntete(uint8_t AMode, TDateTime ADateLimite) {
  (void)AMode;
  (void)ADateLimite;
  return nullptr;
}

IPtr<IResultat> TNetFormatter::EcrireDonnee(INetDonnee& ADonnee) {
  (void)ADonnee;
  return nullptr;
}

IPtr<IResultat> TNetFormatter::LireCommandeSuivante(TObjetPossede& ACommande) {
  ACommande = {};
  return nullptr;
}

IPtr<IResultat> TNetFormatter::EcrireCommande(TCommandeModification& ACommande) {
  (void)ACommande;
  return nullptr;
}

// The answer false makes LireInfosEntete give -1, so a format that is to be probed must override
// this.
bool TNetFormatter::InfosEntete(TypeVersion& AVersion,
                                IPtr<IGestionSecretChiffrementSymetrique>& AGestion) {
  AVersion = {};
  AGestion = nullptr;
  return false;
}

IInfosNetBase& TNetFormatter::Infos() {
  if (!FInfos) throw Exception(u"Formateur sans base");
  return *FInfos;
}

uint64_t TNetFormatter::DebutBloc() {
  const uint64_t debut = GetFlux().Position();
  EcrireEntier32(0);
  return debut;
}

void TNetFormatter::FinBloc(uint64_t ADebut) {
  TFlux& flux = GetFlux();
  const uint64_t fin = flux.Position();
  flux.SetPosition(ADebut);
  // Checked before writing, because a length written anywhere else would overwrite other data.
  if (flux.Position() != ADebut)
    throw EExceptionEcritureFichier(CreerReference<IErreur, TErreur>(u"Taille écrite non valide"));
  // A section begun at 100 and ended at 150 stores 46: the four bytes of the length are not
  // counted.
  EcrireEntier32(static_cast<int32_t>(fin - ADebut - sizeof(int32_t)));
  flux.SetPosition(fin);
}

TListeNetFormatterClass::TListeNetFormatterClass(
    const TNetFormatterClass& AClasseEcriture,
    std::vector<const TNetFormatterClass*> AClassesLecture, TypeEchangeurSecret ASource)
    : FClasseEcriture(AClasseEcriture),
      FClassesLecture(std::move(AClassesLecture)),
      FSource(std::move(ASource)) {}

const TNetFormatterClass* TListeNetFormatterClass::ClassePourFlux(TFlux& AFlux) const {
  // Read in the machine's byte order: on a little-endian one the bytes 34 12 give 0x1234.
  uint16_t signature = 0;
  if (AFlux.Taille() >= sizeof signature) {
    const uint64_t position = AFlux.Position();
    AFlux.SetPosition(0);
    if (AFlux.Lire(&signature, sizeof signature) != sizeof signature) signature = 0;
    AFlux.SetPosition(position);
  }
  for (const TNetFormatterClass* classe : FClassesLecture)
    if (classe->EstSignature(signature)) return classe;
  return nullptr;
}

int32_t TListeNetFormatterClass::LireVersionFlux(
    TFlux& AFlux, uint8_t AMode, const TNetFormatterClass*& AClasse, TypeVersion& AVersion,
    IPtr<IGestionSecretChiffrementSymetrique>& AGestion) const {
  AVersion = {};
  AGestion = nullptr;
  AClasse = ClassePourFlux(AFlux);
  if (!AClasse) return -1;
  const int32_t statut = AClasse->LireInfosEntete(AFlux, FSource, AMode, AVersion, AGestion);
  // The outputs keep what was read even when this gives -1, so a caller must go by the status.
  if (statut == 1 && AVersion.VersionMajeure() == 0) return -1;
  return statut;
}

int32_t TListeNetFormatterClass::LireVersionFichier(
    StringView AChemin, uint8_t AMode, const TNetFormatterClass*& AClasse, TypeVersion& AVersion,
    IPtr<IGestionSecretChiffrementSymetrique>& AGestion) const {
  AClasse = nullptr;
  AVersion = {};
  AGestion = nullptr;
  if (!FichierExiste(AChemin)) return -3;
  try {
    // Full sharing, so the probe does not bar other handles from the file.
    TFluxFichier flux(AChemin, TypeOuvertureFichier::Lecture, TypePartageFichier::Tout);
    return LireVersionFlux(flux, AMode, AClasse, AVersion, AGestion);
  } catch (const Exception&) {
    // Covers the opening and the reading of the signature; an exception raised while the header is
    // parsed has already become -1.
    return -2;
  }
}
