/*
 * Reads and writes a database file section by section: the identity header, the base header and
 * ciphering block, the parameters, the data sections, then the appended commands. A read starts
 * with LireEnteteFichier, since it fills FSousVersion and the expected section count and resets
 * the count of those read. DonneeSuivante and LireDonnee then alternate, followed by
 * CommandeSuivante and LireCommandeSuivante. Payloads are read through LireSection, while writes
 * go straight to the file's stream between DebutBloc and FinBloc. What the header yields stays in
 * the formatter's fields and is passed on to the database only on a full read.
 */
#include "relay/base/Fichier/NetDatabaseFormatter.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/Encodages.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"
#include "relay/base/Fichier/CommandeModification.h"
#include "relay/base/Fichier/FluxSection.h"
#include "relay/base/Fichier/FormatFichierNet.h"

namespace {

// Creer passes this very object to the formatter it builds, which is why the one instance below
// has static storage duration.
class TFormatNetDatabase final : public TNetFormatterClass {
 public:
  uint16_t SignatureFichier() const override { return kSignatureFichierNet; }
  TypeProduitMorvane ProduitFormat() const override { return TypeProduitMorvane::PKW_NONASSIGNE; }
  TPossede<TNetFormatter> Creer(TFluxFormateur AFlux, IInfosNetBase* AInfos,
                                TypeEchangeurSecret AEchangeur) const override {
    return CreerPossede<TNetDatabaseFormatter>(*this, std::move(AFlux), AInfos,
                                               std::move(AEchangeur));
  }
};
const TFormatNetDatabase KFormatNetDatabase;

// The secret of files before the ciphering block (1.0 to 1.4): AES-256 over this key and vector
// (SHA-256 round constants K16 to K27). Files of those versions written elsewhere with other
// values are not readable.
constexpr uint8_t kCleParDefaut[32] = {
    0xE4, 0x9B, 0x69, 0xC1, 0xEF, 0xBE, 0x47, 0x86, 0x0F, 0xC1, 0x9D, 0xC6, 0x24, 0x0C, 0xA1, 0xCC,
    0x2D, 0xE9, 0x2C, 0x6F, 0x4A, 0x74, 0x84, 0xAA, 0x5C, 0xB0, 0xA9, 0xDC, 0x76, 0xF9, 0x88, 0xDA};
constexpr uint8_t kVecteurParDefaut[16] = {0x98, 0x3E, 0x51, 0x52, 0xA8, 0x31, 0xC6, 0x6D,
                                           0xB0, 0x03, 0x27, 0xC8, 0xBF, 0x59, 0x7F, 0xC7};

[[noreturn]] void ErreurLecture(const String& AMessage) {
  throw EExceptionLectureStream(CreerReference<IErreur, TErreur>(AMessage));
}

// A short string of the system's ANSI code page: its length byte, cut to ALongueurMax.
String DecoderChaineCourte(const uint8_t* AOctets, size_t ALongueurMax) {
  // The length byte comes from the file and may exceed its field: 200 in a field of 31 characters
  // decodes 31, so decoding stays inside the caller's buffer.
  const size_t longueur = std::min<size_t>(AOctets[0], ALongueurMax);
  return TEncodageTexte::ANSI().Decoder(std::span<const uint8_t>(AOctets + 1, longueur));
}

// The reader of a command section: the object's class is named by its alias, or by a class that
// has one; any other name is refused before anything is built, as the file names what to build.
class TLecteurCommande final : public TBinaryFormatter {
 public:
  KZ_CLASSE(TLecteurCommande, TBinaryFormatter)
  using TBinaryFormatter::TBinaryFormatter;

  IPtr<IMetaInfo> LireMetaInfo() override {
    IPtr<IMetaInfo> metaInfo = TBinaryFormatter::LireMetaInfo();
    // Only the first class name of the section has to be a command's. Names read after it belong
    // to objects inside the command and are accepted without an alias, though an alias among them
    // is still replaced by its class.
    const bool premiere = !FClasseLue;
    FClasseLue = true;
    if (const IPtr<IAliasCommande> alias = Supports<IAliasCommande>(metaInfo)) {
      // An alias that leads to no class is refused at whatever depth it appears.
      metaInfo = alias->GetMetaInfoCommande();
      if (!metaInfo) throw EInvalidCast(u"Transtypage de classe invalide");
    } else if (premiere && !Supports<IAvecAliasCommande>(metaInfo)) {
      throw EInvalidCast(u"Transtypage de classe invalide");
    }
    return metaInfo;
  }

 private:
  ~TLecteurCommande() override = default;
  bool FClasseLue = false;
};

// Maps the product name stored by the old headers to its product, ignoring case: "Vornet" and
// "VORNET" give the same one. An unknown name gives PKW_NONASSIGNE and does not fail the read.
TypeProduitMorvane ProduitDuNomAncien(const String& ANom) {
  const String nom = MajusculesInvariantes(ANom);
  if (nom == u"QOV") return TypeProduitMorvane::PKW_QOV;
  if (nom == u"VORNET") return TypeProduitMorvane::PKW_VORNET;
  if (nom == u"ZANTRIX") return TypeProduitMorvane::PKW_ZX;
  if (nom == u"APPLICATIONCSTEST" || nom == u"CLIENTSERVEURTEST")
    return TypeProduitMorvane::PKW_CSTEST;
  return TypeProduitMorvane::PKW_NONASSIGNE;
}

// Catches a header whose fields were misread or damaged. 2024.3.12 passes, while 2024.10.0 fails
// on its second number and 2024.3.40 on its third. A fourth number is not checked.
bool VersionRaisonnable(const TypeVersion& AVersion) {
  return AVersion.GetNumeroOuZero(0) < 2100 && AVersion.GetNumeroOuZero(1) < 10 &&
         AVersion.GetNumeroOuZero(2) < 40;
}

}  // namespace

const TNetFormatterClass& TNetDatabaseFormatter::Format() { return KFormatNetDatabase; }

// Runs ALire on a reader confined to the next ATaille bytes. The declared size is checked against
// the bytes left before anything is read, and the bytes consumed are checked afterwards, so a
// payload shorter or longer than declared fails here and does not shift the sections that follow.
template <class TLecteur, class F>
void TNetDatabaseFormatter::LireSection(int32_t ATaille, const String& AMessageTaille, F&& ALire) {
  TFlux& flux = GetFlux();
  if (ATaille < 0 || static_cast<uint64_t>(ATaille) > flux.OctetsRestants())
    ErreurLecture(AMessageTaille);
  const uint64_t debut = flux.Position();
  TFluxSection section(flux, static_cast<uint64_t>(ATaille));
  {
    auto lecteur = CreerPossede<TLecteur>(GetEncodage(), section);
    // The payload is read by a separate formatter, which needs this one's context to resolve what
    // it reads in the same way.
    lecteur->SetContexte(GetContexte());
    IBinaryFormatter& formateur = *lecteur;
    try {
      ALire(formateur);
    } catch (const EExceptionNet&) {
      throw;
    } catch (const Exception&) {
      ErreurLecture(AMessageTaille);
    }
  }
  // ALire must leave the window exactly at its end: 96 bytes consumed out of 100 is an error, even
  // if the object read looks complete.
  if (section.Position() != static_cast<uint64_t>(ATaille)) ErreurLecture(AMessageTaille);
  // The position is computed from the section's start, so it does not depend on where the window
  // left the underlying stream.
  flux.SetPosition(debut + static_cast<uint64_t>(ATaille));
}

// Moves the window to its end without decoding the payload. Going through LireSection keeps the
// same bound check, and the move satisfies its final check that all bytes were consumed.
void TNetDatabaseFormatter::SauterSection(int32_t ATaille, const String& AMessageTaille) {
  LireSection(ATaille, AMessageTaille, [ATaille](IBinaryFormatter& AFormateur) {
    AFormateur.GetFlux().SetPosition(static_cast<uint64_t>(ATaille));
  });
}

// Identity of sub-versions 0 to 2: a fixed-size product name, then four 32-bit version numbers.
// These headers hold neither application kind nor country, so both take fixed defaults.
void TNetDatabaseFormatter::LireAncienneIdentite() {
  uint8_t nom[kTailleNomProduitAncien];
  LireTampon(nom, sizeof nom);
  FProduit = ProduitDuNomAncien(DecoderChaineCourte(nom, sizeof nom - 1));
  FGenre = kGenreApplicationIndefini;
  FPays = TypePaysDistribution::FRANCE;
  std::vector<uint32_t> numeros(4);
  for (uint32_t& numero : numeros) numero = static_cast<uint32_t>(LireEntier32());
  FVersion = TypeVersion(std::move(numeros));
}

// Identity from sub-version 3 on, in the order EcrireEntete writes it: product, kind, country,
// version. Kind and country exist only from sub-version 4, so a 1.3 file keeps the defaults set
// first.
void TNetDatabaseFormatter::LireIdentite() {
  FProduit = GetMethodesParametrees().Lire<TypeProduitMorvane>();
  FGenre = kGenreApplicationIndefini;
  FPays = TypePaysDistribution::FRANCE;
  if (FSousVersion >= 4) {
    const int32_t genre = LireEntier32();
    // Checked while still 32 bits wide: narrowed first, 257 would become 1 and pass for a valid
    // kind. Accepted values are 0 to 16.
    if (genre < 0 || genre >= kNombreGenresApplication)
      throw ERangeError(u"Genre d'application hors limites");
    FGenre = static_cast<uint8_t>(genre);
    FPays = GetMethodesParametrees().Lire<TypePaysDistribution>();
  }
  FVersion.Deserialiser(static_cast<IBinaryFormatter&>(*this));
}

// ATaille is one of the two base header sizes and must not exceed the buffer, which has the larger
// one. Both layouts start with the section count in bytes 0 to 3. The 1.1 layout has the
// identifier at byte 4; the later one has the flags at bytes 4 to 7 and the identifier at byte 8.
void TNetDatabaseFormatter::LireEnteteNetBase(size_t ATaille) {
  uint8_t entete[kTailleEnteteNetBase] = {};
  LireTampon(entete, ATaille);
  std::memcpy(&FNombreNetDonnees, entete, sizeof FNombreNetDonnees);
  if (ATaille == kTailleEnteteNetBase_1_1) {
    FFlags = 0;
    FIdentifiant = DecoderChaineCourte(entete + 4, kLongueurIdentifiantBase);
  } else {
    std::memcpy(&FFlags, entete + 4, sizeof FFlags);
    FIdentifiant = DecoderChaineCourte(entete + 8, kLongueurIdentifiantBase);
  }
}

// Reads the header in file order, each part chosen by the sub-version, and fills the fields before
// touching the database. With AEnteteSeulement it stops there, leaving the stream at the
// parameters' marker, which ConstruireSquelette relies on.
IPtr<IResultat> TNetDatabaseFormatter::LireEnteteFichier(uint8_t AModeRenouvellement,
                                                         bool AEnteteSeulement) {
  FNombreDonneesLues = 0;
  LireNaturel16();  // the signature chose the format before
  const uint8_t version = LireNaturel8();
  FSousVersion = LireNaturel8();
  // A format without a base header has no section count, secret or parameters to read here, so
  // nothing is handed to the database.
  if (!ClasseFormat().GestionEnteteNetBase()) {
    if (version == 1 && FSousVersion == 0) LireAncienneIdentite();
    return nullptr;
  }
  if (version != kVersionFichierNet || FSousVersion > kSousVersionFichierNet)
    ErreurLecture(kMessageSignatureInconnue);
  // A 1.0 file stores neither flags nor identifier, so values from an earlier header read must not
  // remain.
  FFlags = 0;
  FIdentifiant.clear();
  if (FSousVersion <= 2) {
    LireAncienneIdentite();
    if (FSousVersion == 0)
      FNombreNetDonnees = LireEntier32();
    else
      LireEnteteNetBase(FSousVersion == 1 ? kTailleEnteteNetBase_1_1 : kTailleEnteteNetBase);
  } else {
    LireIdentite();
    LireEnteteNetBase(kTailleEnteteNetBase);
  }
  // May be null: a header-only read needs no database, and then no existing secret is offered when
  // the block is opened.
  IInfosNetBase* infos = InfosOuNul();
  // The secret's form depends on the sub-version: 6 has a marker and a block, 5 has the key and
  // vector as two byte strings, and lower ones store nothing and use the default pair.
  if (FSousVersion == 6) {
    uint8_t canary[sizeof Const_CanaryChiffrement];
    LireTampon(canary, sizeof canary);
    if (!std::equal(std::begin(canary), std::end(canary), std::begin(Const_CanaryChiffrement)))
      ErreurLecture(kMessageCanaryBloc);
    const TBytes bloc = LireOctets();
    FGestion = TGestionSecretChiffrementSymetrique::CreerDepuisBloc(
        Echangeur(), bloc, AModeRenouvellement, infos ? infos->GetGestionSecret().get() : nullptr);
  } else if (FSousVersion == 5) {
    const TBytes cle = LireOctets();
    const TBytes vecteur = LireOctets();
    FGestion = TGestionSecretChiffrementSymetrique::CreerDepuisCle(Echangeur(), cle, vecteur, true);
  } else {
    FGestion = TGestionSecretChiffrementSymetrique::CreerDepuisCle(
        Echangeur(), Offusquer(TBytes(std::begin(kCleParDefaut), std::end(kCleParDefaut))),
        Offusquer(TBytes(std::begin(kVecteurParDefaut), std::end(kVecteurParDefaut))), false);
  }
  if (!VersionRaisonnable(FVersion)) ErreurLecture(kMessageVersionNonRaisonnable);
  if (AEnteteSeulement) return nullptr;

  IInfosNetBase& base = Infos();
  base.SetIdentifiant(FIdentifiant);
  base.SetFlags(FFlags);
  base.SetProduit(FProduit);
  base.SetPays(FPays);
  base.SetGestionSecret(FGestion);
  base.AffecterVersion(FVersion);
  // Comes after the identity, secret and version are set and before the parameters are read, so
  // the content is prepared against the file's header and not the previous state.
  if (base.EstDansEtat(kEtatNetBaseLectureFlux)) base.PreparerContenu();
  LireParametres();
  return nullptr;
}

void TNetDatabaseFormatter::LireParametres() {
  if (LireChaine() != kMarqueParametres) ErreurLecture(kMessageSignatureParametres);
  const int32_t taille = LireEntier32();
  LireSection(taille, kMessageTailleParametres,
              [this](IBinaryFormatter& AFormateur) { Infos().LireParametres(AFormateur); });
}

// The end of the data sections is recognised by the absence of a marker. The count must then equal
// the header's exactly, so a surplus fails as a shortage does. Formats without a base header have
// no count to compare.
bool TNetDatabaseFormatter::DonneeSuivante() {
  if (TesterChaine(kMarqueDonnee)) return true;
  if (ClasseFormat().GestionEnteteNetBase() && FNombreDonneesLues != FNombreNetDonnees)
    ErreurLecture(kMessageNombreTables);
  return false;
}

// ADonnee is set only when the item was read without a reported error. Otherwise it stays null and
// the result says why, while the stream is already past the section and the read can go on.
IPtr<IResultat> TNetDatabaseFormatter::LireDonnee(IPtr<INetDonnee>& ADonnee) {
  ADonnee = nullptr;
  const String nom = LireChaine();
  LireChaine();  // the class name, for readers of the raw file
  const int32_t taille = LireEntier32();
  const String messageTaille = ::Format(kMessageTailleNetDonnee, {nom});
  // The lookup uses the translated name, so sections stored under a former name still find their
  // item; messages keep the name found in the file.
  const IPtr<INetDonnee> donnee = Infos().NetDonneeParNom(TranslaterNomNetDonnee(nom));
  IPtr<IResultat> resultat;
  if (!donnee || donnee->EstIgnoree()) {
    SauterSection(taille, messageTaille);
    resultat = CreerErreur(::Format(kMessageNetDonneeInconnue, {nom}));
  } else {
    LireSection(taille, messageTaille, [&](IBinaryFormatter& AFormateur) {
      try {
        donnee->Deserialiser(AFormateur);
      } catch (EExceptionDeserializationNetDonnee& e) {
        // Reported, not fatal: the rest of the section is skipped.
        resultat = e.GetResultat();
        // Without this move LireSection would find the window partly read and turn the reported
        // error into a fatal one.
        AFormateur.GetFlux().SetPosition(static_cast<uint64_t>(taille));
      }
    });
    if (!resultat) ADonnee = donnee;
  }
  // Skipped and failed sections count too, since the header counts sections written: 12 declared
  // with one unknown must still reach 12.
  ++FNombreDonneesLues;
  return resultat;
}

// Writes the parts in the order LireEnteteFichier expects for sub-version 6, then the parameters.
// The section count comes from NombreNetDonnees, so the caller must write that many sections with
// EcrireDonnee or the file will fail its count check when read.
IPtr<IResultat> TNetDatabaseFormatter::EcrireEntete(uint8_t AMode, TDateTime ADateLimite) {
  IInfosNetBase& base = Infos();
  const bool versFlux = base.EstDansEtat(kEtatNetBaseSauvegardeFlux);
  EcrireNaturel16(ClasseFormat().SignatureFichier());
  EcrireNaturel8(kVersionFichierNet);
  EcrireNaturel8(kSousVersionFichierNet);
  EcrireEntier32(static_cast<int32_t>(base.GetProduit()));
  // A save to a stream declares the client kind, whatever kind the database reports.
  EcrireEntier32(versFlux ? kGenreApplicationClient : base.GetGenreApplication());
  EcrireEntier32(static_cast<int32_t>(base.GetPays()));
  base.GetVersion().Serialiser(static_cast<IBinaryFormatter&>(*this));
  if (ClasseFormat().GestionEnteteNetBase()) {
    uint8_t entete[kTailleEnteteNetBase] = {};
    const int32_t nombre = base.NombreNetDonnees();
    const uint32_t flags = base.GetFlags();
    std::memcpy(entete, &nombre, sizeof nombre);
    std::memcpy(entete + 4, &flags, sizeof flags);
    const TBytes identifiant = TEncodageTexte::ANSI().Encoder(base.GetIdentifiant());
    // A long identifier is cut to the field, and the length byte records the cut length. The rest
    // of the field stays zero.
    const size_t longueur = std::min(identifiant.size(), kLongueurIdentifiantBase);
    entete[8] = static_cast<uint8_t>(longueur);
    if (longueur) std::memcpy(entete + 9, identifiant.data(), longueur);
    EcrireTampon(entete, sizeof entete);
    EcrireTampon(Const_CanaryChiffrement, sizeof Const_CanaryChiffrement);
    const IPtr<IGestionSecretChiffrementSymetrique> gestion = base.GetGestionSecret();
    if (!gestion) throw Exception(kMessageChiffreurNonAssigne);
    EcrireOctets(gestion->ConstruireBloc(ADateLimite, AMode, versFlux));
  }
  EcrireChaine(kMarqueParametres);
  const uint64_t debut = DebutBloc();
  // The block is closed on both paths, so its size matches what was written even when the
  // exception goes on to the caller.
  try {
    base.EcrireParametres(*this);
  } catch (...) {
    FinBloc(debut);
    throw;
  }
  FinBloc(debut);
  return nullptr;
}

// An error the item reports becomes the returned result. The section is still closed with what was
// written so far and remains in the file, so the header's count holds.
IPtr<IResultat> TNetDatabaseFormatter::EcrireDonnee(INetDonnee& ADonnee) {
  EcrireChaine(kMarqueDonnee);
  EcrireChaine(ADonnee.GetNomDonnee());
  EcrireChaine(ADonnee.GetNomDeLaClasse());
  const uint64_t debut = DebutBloc();
  IPtr<IResultat> resultat;
  try {
    ADonnee.Serialiser(*this);
  } catch (EExceptionSerializationNetDonnee& e) {
    resultat = e.GetResultat();
  } catch (...) {
    FinBloc(debut);
    throw;
  }
  FinBloc(debut);
  return resultat;
}

bool TNetDatabaseFormatter::CommandeSuivante() { return TesterChaine(kMarqueCommande); }

IPtr<IResultat> TNetDatabaseFormatter::LireCommandeSuivante(TObjetPossede& ACommande) {
  // Emptied first, so a failure before the new command is accepted does not leave the previous one
  // in the caller's hands.
  ACommande = {};
  const String message = ::Format(kMessageLectureCommande, {GetNomFichier()});
  // A file cut just after a command marker then fails with the command message and the file's
  // name.
  if (GetFlux().OctetsRestants() < sizeof(int32_t)) ErreurLecture(message);
  const int32_t taille = LireEntier32();
  LireSection<TLecteurCommande>(taille, message, [&](IBinaryFormatter& AFormateur) {
    TObjetPossede commande = AFormateur.LireObjet(TFSFichierCommandes::Classe());
    // The reader checks the class name; this checks the object actually built before it is handed
    // over.
    if (!dynamic_cast<TCommandeModification*>(commande.get()))
      throw EInvalidCast(u"Transtypage de classe invalide");
    ACommande = std::move(commande);
  });
  return nullptr;
}

// Appends at the end of the stream wherever the position was. TFSFichierCommandes must be the
// class given here and in LireCommandeSuivante, so that both sides agree on what is stored.
IPtr<IResultat> TNetDatabaseFormatter::EcrireCommande(TCommandeModification& ACommande) {
  try {
    TFlux& flux = GetFlux();
    flux.SetPosition(flux.Taille());
    EcrireChaine(kMarqueCommande);
    const uint64_t debut = DebutBloc();
    EcrireObjetInterface(ACommande.CommeInterface(), TFSFichierCommandes::Classe());
    FinBloc(debut);
  } catch (const Exception&) {
    throw EExceptionEcritureCommande(nullptr);
  }
  return nullptr;
}

// Counterpart of TLecteurCommande, which turns the alias back into the class. The qualified calls
// reach the base writer and avoid calling this override again.
void TNetDatabaseFormatter::EcrireMetaInfo(IMetaInfo* AMetaInfo) {
  if (const IPtr<IAvecAliasCommande> alias =
          Supports<IAvecAliasCommande>(IPtr<IInterface>(AMetaInfo)))
    return TNetFormatter::EcrireMetaInfo(alias->GetMetaInfoAlias().get());
  TNetFormatter::EcrireMetaInfo(AMetaInfo);
}

// Gives what the last header read left in the fields, header-only reads included. Before a first
// read the secret is null.
bool TNetDatabaseFormatter::InfosEntete(TypeVersion& AVersion,
                                        IPtr<IGestionSecretChiffrementSymetrique>& AGestion) {
  AVersion = FVersion;
  AGestion = FGestion;
  return true;
}
