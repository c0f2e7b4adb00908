/*
 * Maps a database file without decoding its payloads, then copies chosen parts of it byte for byte
 * to another formatter. ConstruireSquelette walks the sections and has TConstructeurSquelette
 * record where each starts and how long it is. EcrireDepuisSquelette writes fresh headers and
 * copies those ranges from this formatter's stream, so the skeleton is usable only with a stream
 * whose bytes have not changed since. Both restore the stream position on exit.
 */
#include "relay/base/Fichier/NetDatabaseFormatter.h"

#include <algorithm>
#include <cstring>

#include "CommunProduits/Base/Format.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Fichier/FichierNetBase.h"
#include "relay/base/Fichier/FormatFichierNet.h"
#include "relay/base/Fichier/PositionRestauree.h"
#include "relay/base/Parametres/ArrayOfString.h"

namespace {

constexpr size_t kTailleBlocCopie = 1048576;

// Adds the elements of a skeleton as the sections are read; FPositionSignature is where the next
// element starts (before its marker).
class TConstructeurSquelette {
 public:
  // Keeps references to the skeleton and the stream, which must outlive it. For each section the
  // caller marks the position, reads the section to its end, then adds it.
  TConstructeurSquelette(TSqueletteNetFichier& ASquelette, TFlux& AFlux,
                         IPtr<IDecoupeurDonneesBrutes> ADecoupeur)
      : FSquelette(ASquelette), FFlux(AFlux), FDecoupeurDonneesBrutes(std::move(ADecoupeur)) {
    if (FDecoupeurDonneesBrutes)
      FSquelette.TailleEmpreinte = FDecoupeurDonneesBrutes->GetTailleEmpreinte();
  }

  void MarquerSignature() { FPositionSignature = static_cast<int64_t>(FFlux.Position()); }
  // The section read up to here, from the last mark.
  void AjouterSection(const String& ANom, TypeGenreElementSquelette AGenre) {
    auto element = std::make_unique<TElementSquelette>();
    element->Debut = FPositionSignature;
    // Covers the whole section with its marker, names and size, not just its payload: a mark at
    // 400 and a position of 650 give 250 bytes from 400. A raw copy is therefore readable as it
    // stands.
    element->Taille = static_cast<int64_t>(FFlux.Position()) - FPositionSignature;
    element->Nom = ANom;
    element->Genre = AGenre;
    if (FDecoupeurDonneesBrutes) Decouper(*element);
    FSquelette.AjouterElement(std::move(element));
  }
  // The run of commands: one element from the first marker to the end of the last command.
  void AjouterCommande() {
    if (!FElementCommandes) {
      auto element = std::make_unique<TElementSquelette>();
      element->Debut = FPositionSignature;
      element->Nom = kNomElementCommandes;
      element->Genre = GES_Commandes;
      // The skeleton owns the element through its unique_ptr, so this pointer stays valid when
      // ownership moves into it.
      FElementCommandes = element.get();
      FSquelette.AjouterElement(std::move(element));
    }
    // Each command extends the same element: a run starting at 900 has size 60 after a command
    // ending at 960, then 140 after one ending at 1040. The run is not passed to the cutter.
    FElementCommandes->Taille = static_cast<int64_t>(FFlux.Position()) - FElementCommandes->Debut;
  }

 private:
  // Loads the whole section into memory and has the cutter describe it. The inner scope gives the
  // stream position back before the cutter is called, and a short read raises an error before
  // anything is cut.
  void Decouper(TElementSquelette& AElement) {
    TBytes octets(static_cast<size_t>(AElement.Taille));
    {
      TPositionRestauree position(FFlux);
      FFlux.SetPosition(static_cast<uint64_t>(AElement.Debut));
      if (FFlux.Lire(octets.data(), octets.size()) != octets.size())
        throw EExceptionLectureStream(CreerErreur(kMessageTailleEcrite));
    }
    AElement.DecoupeurDonneesBrutes = FDecoupeurDonneesBrutes;
    AElement.ModeDecoupage =
        FDecoupeurDonneesBrutes->GetModeDecoupage(AElement.Genre, AElement.Nom);
    // The cutter also receives the section's start in the file, since the bytes alone do not tell
    // where they came from.
    AElement.InfosDonneesBrute = FDecoupeurDonneesBrutes->DecouperDonnees(
        AElement.Genre, AElement.Nom, AElement.Debut, octets);
    if (AElement.ModeDecoupage == MD_FonctionInfosClient)
      FDecoupeurDonneesBrutes->TraiterInfosClient(AElement.Genre, AElement.Nom,
                                                  AElement.InfosDonneesBrute);
  }

  TSqueletteNetFichier& FSquelette;
  TFlux& FFlux;
  const IPtr<IDecoupeurDonneesBrutes> FDecoupeurDonneesBrutes;
  int64_t FPositionSignature = 0;
  TElementSquelette* FElementCommandes = nullptr;
};

// ATaille bytes of ASource from ADebut onto ACible, in blocks.
void CopierPlage(TFlux& ASource, TFlux& ACible, int64_t ADebut, int64_t ATaille) {
  std::vector<uint8_t> tampon(static_cast<size_t>(std::min<int64_t>(ATaille, kTailleBlocCopie)));
  ASource.SetPosition(static_cast<uint64_t>(ADebut));
  for (int64_t reste = ATaille; reste > 0;) {
    const size_t bloc = static_cast<size_t>(std::min<int64_t>(reste, kTailleBlocCopie));
    if (ASource.Lire(tampon.data(), bloc) != bloc || ACible.Ecrire(tampon.data(), bloc) != bloc)
      throw EExceptionEcritureFichier(CreerErreur(kMessageTailleEcrite));
    reste -= static_cast<int64_t>(bloc);
  }
}

bool NomExclu(TArrayOfString& ANomsExclus, const String& ANom) {
  int32_t position = 0;
  // Only presence matters; the position found is discarded.
  return ANomsExclus.Rechercher(ANom, position, 0, true);
}

}  // namespace

// Restores the stream position but not the fields: the header read replaces them and zeroes
// FNombreDonneesLues. It must not fall between two LireDonnee calls, or the final count check in
// DonneeSuivante would come out short.
std::unique_ptr<TSqueletteNetFichier> TNetDatabaseFormatter::ConstruireSquelette(
    const IPtr<IDecoupeurDonneesBrutes>& ADecoupeur) {
  TFlux& flux = GetFlux();
  TPositionRestauree position(flux);
  auto squelette = std::make_unique<TSqueletteNetFichier>();
  TConstructeurSquelette constructeur(*squelette, flux, ADecoupeur);

  flux.SetPosition(0);
  TypeEnteteNetFichier& entete = squelette->EnteteNetFichier;
  // Read separately because LireEnteteFichier discards the signature; the stream is then rewound
  // so that the header is read from its first byte.
  entete.Signature = LireNaturel16();
  entete.VersionFichier = LireNaturel8();
  entete.SousVersionFichier = LireNaturel8();
  flux.SetPosition(0);
  // Header only: the database is left untouched and the stream stops just before the parameters'
  // marker.
  LireEnteteFichier(0, true);
  squelette->GestionEnteteNetBase = ClasseFormat().GestionEnteteNetBase();
  squelette->ProduitEcrivain = FProduit;
  squelette->TypeLogicielEcrivain = FGenre;
  squelette->PaysDistribution = FPays;
  squelette->VersionBase = FVersion;
  squelette->EnteteNetBase = {FNombreNetDonnees, FFlags, FIdentifiant, {}};
  squelette->GestionSecretChiffrement = FGestion;
  if (FSousVersion == kSousVersionFichierNet) {
    // The base header's bytes as they stand, before the canary and the ciphering block.
    TPositionRestauree parametres(flux);
    // Found by going back from the end of the ciphering block, so the size constant must cover the
    // block as stored, including whatever EcrireOctets puts before its bytes. The inner restore
    // then returns to the parameters' marker.
    const uint64_t fin =
        flux.Position() - kTailleBlocChiffrementStocke - sizeof Const_CanaryChiffrement;
    squelette->EnteteNetBase.Octets.resize(kTailleEnteteNetBase);
    flux.SetPosition(fin - kTailleEnteteNetBase);
    LireTampon(squelette->EnteteNetBase.Octets.data(), kTailleEnteteNetBase);
  }

  constructeur.MarquerSignature();
  if (LireChaine() != kMarqueParametres)
    throw EExceptionLectureStream(CreerErreur(kMessageSignatureParametres));
  SauterSection(LireEntier32(), kMessageTailleParametres);
  constructeur.AjouterSection(kNomElementParametres, GES_ParametresBase);

  constructeur.MarquerSignature();
  while (TesterChaine(kMarqueDonnee)) {
    const String nom = LireChaine();
    LireChaine();  // the class name
    SauterSection(LireEntier32(), ::Format(kMessageTailleNetDonnee, {nom}));
    constructeur.AjouterSection(nom, GES_NetDonnee);
    // Marked again before the loop test, because a successful test consumes the next marker. The
    // last mark, taken when no data section follows, is where the run of commands begins.
    constructeur.MarquerSignature();
  }
  const String messageCommande = ::Format(kMessageLectureCommande, {GetNomFichier()});
  while (TesterChaine(kMarqueCommande)) {
    if (flux.OctetsRestants() < sizeof(int32_t))
      throw EExceptionLectureStream(CreerErreur(messageCommande));
    // Walks over each command without building its object, so no class named in the file is looked
    // up.
    SauterSection(LireEntier32(), messageCommande);
    constructeur.AjouterCommande();
  }
  return squelette;
}

// ACible needs a stream of its own, since this one is repositioned for each element copied, while
// the target is written on from its current position.
void TNetDatabaseFormatter::EcrireDepuisSquelette(TSqueletteNetFichier& ASquelette,
                                                  TNetFormatter& ACible,
                                                  TArrayOfString& ANomsExclus,
                                                  TypeGenresElementSquelette AGenres) {
  const TypeEnteteNetFichier& entete = ASquelette.EnteteNetFichier;
  if (entete.VersionFichier != kVersionFichierNet ||
      entete.SousVersionFichier != kSousVersionFichierNet)
    throw EExceptionEcritureFichier(CreerErreur(kMessageCopieSqueletteAncienne));
  TFlux& source = GetFlux();
  TPositionRestauree position(source);
  // Used both for the count and for the copy, so the two cannot disagree. Excluded names apply to
  // data sections only; parameters and commands depend on their kind alone.
  const auto copiee = [&](TElementSquelette& AElement) {
    return GenreRetenu(AGenres, AElement.Genre) &&
           !(AElement.Genre == GES_NetDonnee && NomExclu(ANomsExclus, AElement.Nom));
  };

  if (GenreRetenu(AGenres, GES_EnteteNetFichier)) {
    ACible.EcrireNaturel16(entete.Signature);
    ACible.EcrireNaturel8(entete.VersionFichier);
    ACible.EcrireNaturel8(entete.SousVersionFichier);
    ACible.EcrireEntier32(static_cast<int32_t>(ASquelette.ProduitEcrivain));
    ACible.EcrireEntier32(ASquelette.TypeLogicielEcrivain);
    ACible.EcrireEntier32(static_cast<int32_t>(ASquelette.PaysDistribution));
    ASquelette.VersionBase.Serialiser(static_cast<IBinaryFormatter&>(ACible));
  }
  const int32_t nombreElements = ASquelette.GetNombreElements({});
  if (GenreRetenu(AGenres, GES_EnteteNetBase) && ASquelette.GestionEnteteNetBase) {
    // The count is that of the sections really copied: 12 with 2 excluded gives 10, and none when
    // data sections are not among the kinds. Keeping the source's count would make DonneeSuivante
    // reject the copy.
    int32_t nombre = 0;
    for (int32_t i = 0; i < nombreElements; ++i) {
      TElementSquelette& element = ASquelette.GetElement(i);
      if (element.Genre == GES_NetDonnee && copiee(element)) ++nombre;
    }
    // Works on a copy, leaving the skeleton reusable. Only the first four bytes change; flags and
    // identifier are carried over without being decoded and encoded again.
    TBytes octets = ASquelette.EnteteNetBase.Octets;
    std::memcpy(octets.data(), &nombre, sizeof nombre);
    ACible.EcrireTampon(octets.data(), octets.size());
    ACible.EcrireTampon(Const_CanaryChiffrement, sizeof Const_CanaryChiffrement);
    ACible.EcrireOctets(ASquelette.GestionSecretChiffrement->ConstruireBloc(0, 2, true));
  }
  // Elements go out in the order they were found, which keeps parameters, data sections and
  // commands in the sequence a reader expects.
  for (int32_t i = 0; i < nombreElements; ++i) {
    TElementSquelette& element = ASquelette.GetElement(i);
    if (copiee(element)) CopierPlage(source, ACible.GetFlux(), element.Debut, element.Taille);
  }
}
