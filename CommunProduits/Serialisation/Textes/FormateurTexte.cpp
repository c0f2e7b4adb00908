#include "CommunProduits/Serialisation/Textes/FormateurTexte.h"

#include <cstring>
#include <string>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

KZ_CHAINE_RESSOURCE(FormateurTexte, Debordement, u"Débordement d'entier");
KZ_CHAINE_RESSOURCE(FormateurTexte, ErreurLecture, u"Erreur de lecture du flux");
KZ_CHAINE_RESSOURCE(FormateurTexte, BooleenIncorrect, u"'%s' n'est pas une valeur booléenne");
KZ_CHAINE_RESSOURCE(FormateurTexte, EntierIncorrect, u"'%s' n'est pas une valeur entière correcte");
KZ_CHAINE_RESSOURCE(FormateurTexte, LongueurExpression,
                    u"L'expression \"%s\" n'a pas le nombre de caractères attendu.");
KZ_CHAINE_RESSOURCE(FormateurTexte, GuidIncorrect, u"'%s' n'est pas un GUID correct");
KZ_CHAINE_RESSOURCE(FormateurTexte, BalisesDiscordantes,
                    u"Des balises XML ouvrantes et fermantes ne concordent pas.");
KZ_CHAINE_RESSOURCE(FormateurTexte, XmlMalForme, u"XML mal formé");
KZ_CHAINE_RESSOURCE(FormateurTexte, TypeNoeudInattendu, u"Type de noeud inattendu");

namespace {

constexpr size_t kLongueurLigneBase64 = 76;

[[noreturn]] void ErreurDebordement() {
  throw EIntOverflow(ChargerChaine(FormateurTexte_RS_Debordement));
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// TCustomFormateurTexte

TCustomFormateurTexte::TCustomFormateurTexte(const TEncodage& AEncodage, TFluxFormateur AFlux,
                                             String AEntete)
    : TCustomFormateur(AEncodage, std::move(AFlux)), FEntete(std::move(AEntete)) {}

void TCustomFormateurTexte::EcrireTexte(StringView AJeton) {
  if (AJeton.empty()) return;
  const bool entete = Flux().Position() == 0 && !FEntete.empty();
  const size_t taille = TEncodage::TailleMaximale(AJeton.size() + (entete ? FEntete.size() : 0));
  if (FTampon.size() < taille) FTampon.resize(taille);
  size_t longueur = 0;
  if (entete) longueur = GetEncodage().Encoder(FEntete, FTampon.data());
  longueur += GetEncodage().Encoder(AJeton, FTampon.data() + longueur);
  if (Flux().Ecrire(FTampon.data(), longueur) != longueur) ErreurEcritureFlux();
}

String TCustomFormateurTexte::LireTexte() { return {}; }

void TCustomFormateurTexte::VerifierNombreElements(int64_t ANombre, uint64_t AOctetsParElement) {
  (void)AOctetsParElement;
  if (ANombre < 0) throw ERangeError(ChargerChaine(FormateurTexte_RS_ErreurLecture));
  if (ANombre > 0) ErreurLectureFlux();
}

void TCustomFormateurTexte::EcrireBooleen(bool AValeur) {
  EcrireTexte(AValeur ? u"true" : u"false");
}

bool TCustomFormateurTexte::LireBooleen() {
  const String jeton = LireTexte();
  if (jeton == u"true") return true;
  if (jeton == u"false") return false;
  throw EConvertError(Format(ChargerChaine(FormateurTexte_RS_BooleenIncorrect), {jeton}));
}

void TCustomFormateurTexte::EcrireEntierSigne(int64_t AValeur) {
  EcrireTexte(DepuisLatin1(std::to_string(AValeur)));
}

void TCustomFormateurTexte::EcrireNaturel(uint64_t AValeur) {
  EcrireTexte(DepuisLatin1(std::to_string(AValeur)));
}

int64_t TCustomFormateurTexte::LireEntierSigne(int64_t AMin, int64_t AMax) {
  const int64_t valeur = TexteEnEntier64(LireTexte());
  if (valeur < AMin || valeur > AMax) ErreurDebordement();
  return valeur;
}

uint64_t TCustomFormateurTexte::LireNaturel(uint64_t AMax) {
  const String jeton = LireTexte();
  uint64_t valeur;
  if (!TryTexteEnNaturel64(jeton, valeur))
    throw EConvertError(Format(ChargerChaine(FormateurTexte_RS_EntierIncorrect), {jeton}));
  if (valeur > AMax) ErreurDebordement();
  return valeur;
}

void TCustomFormateurTexte::EcrireReel(double AValeur) { EcrireTexte(ReelEnTexte(AValeur)); }

double TCustomFormateurTexte::LireReel() { return TexteEnReel(LireTexte()); }

void TCustomFormateurTexte::EcrireDateHeure(TDateTime AValeur, bool AEstUTC) {
  EcrireTexte(AValeur.Valeur == 0 ? String(u"0") : DateHeureEnTexte(AValeur, !AEstUTC));
}

TDateTime TCustomFormateurTexte::LireDateHeure(bool AEstUTC) {
  const String jeton = LireTexte();
  if (jeton == u"0") return TDateTime(0);
  return TexteEnDateHeure(jeton, AEstUTC);
}

void TCustomFormateurTexte::EcrireCaractere(char16_t AValeur) {
  EcrireTexte(StringView(&AValeur, 1));
}

char16_t TCustomFormateurTexte::LireCaractere() {
  const String jeton = LireTexte();
  if (jeton.size() != 1)
    throw EConvertError(Format(ChargerChaine(FormateurTexte_RS_LongueurExpression), {jeton}));
  return jeton[0];
}

void TCustomFormateurTexte::EcrireGuid(const TGUID& AValeur) { EcrireTexte(AValeur.Texte()); }

TGUID TCustomFormateurTexte::LireGuid() {
  const String jeton = LireTexte();
  const std::optional<TGUID> guid = TGUID::Analyser(jeton);
  if (!guid) throw EConvertError(Format(ChargerChaine(FormateurTexte_RS_GuidIncorrect), {jeton}));
  return *guid;
}

void TCustomFormateurTexte::EcrireOctets(std::span<const uint8_t> AValeur) {
  EcrireTexte(EncoderBase64(AValeur, kLongueurLigneBase64));
}

TBytes TCustomFormateurTexte::LireOctets() { return DecoderBase64(LireTexte()); }

void TCustomFormateurTexte::EcrireTampon(const void* AAdresse, size_t ATaille) {
  EcrireOctets(std::span(static_cast<const uint8_t*>(AAdresse), ATaille));
}

void TCustomFormateurTexte::LireTampon(void* AAdresse, size_t ATaille) {
  const TBytes octets = LireOctets();
  if (octets.size() != ATaille) ErreurLectureFlux();
  if (ATaille > 0) std::memcpy(AAdresse, octets.data(), ATaille);
}

// ------------------------------------------------------------------------------------------------
// TFormateurTexte

TFormateurTexte::TFormateurTexte(const TEncodage& AEncodage, TFluxFormateur AFlux, String AEntete,
                                 String AUniteIndentation)
    : TCustomFormateurTexte(AEncodage, std::move(AFlux), std::move(AEntete)),
      FUniteIndentation(std::move(AUniteIndentation)) {}

void TFormateurTexte::EcrireTexte(StringView AJeton) {
  String ligne = FIndentation;
  ligne += AJeton;
  ligne += u"\r\n";
  TCustomFormateurTexte::EcrireTexte(ligne);
}

void TFormateurTexte::DebutElementEcriture(StringView ANom) {
  EcrireTexte(ANom);
  FIndentation += FUniteIndentation;
}

void TFormateurTexte::DebutElementLecture(StringView ANom) {
  (void)ANom;
  FIndentation += FUniteIndentation;
}

void TFormateurTexte::Desindenter() {
  FIndentation.resize(FIndentation.size() > FUniteIndentation.size()
                          ? FIndentation.size() - FUniteIndentation.size()
                          : 0);
}

void TFormateurTexte::FinElementEcriture() { Desindenter(); }

void TFormateurTexte::FinElementLecture() { Desindenter(); }

// ------------------------------------------------------------------------------------------------
// TFormateurXml

TFormateurXml::TFormateurXml(TFluxFormateur AFlux)
    : TCustomFormateurTexte(TEncodage::UTF8(), std::move(AFlux), kEntete) {}

void TFormateurXml::EcrireChaine(StringView AValeur) {
  EcrireTexte(EchapperTexteXml(AValeur, false));
}

void TFormateurXml::EcrireCaractere(char16_t AValeur) {
  EcrireTexte(EchapperTexteXml(StringView(&AValeur, 1), false));
}

void TFormateurXml::DebutElementEcriture(StringView ANom) {
  EcrireTexte(u"<" + String(ANom) + u">");
  FElementsOuverts.emplace_back(ANom);
}

void TFormateurXml::FinElementEcriture() {
  if (FElementsOuverts.empty())
    throw Exception(ChargerChaine(FormateurTexte_RS_BalisesDiscordantes));
  const String nom = std::move(FElementsOuverts.back());
  FElementsOuverts.pop_back();
  EcrireTexte(u"</" + nom + u">");
}

void TFormateurXml::ChargerDocument() {
  if (FDocument) return;
  TFlux& flux = Flux();
  if (flux.Taille() > kTailleDocumentXmlMax)
    throw Exception(ChargerChaine(FormateurTexte_RS_XmlMalForme));
  TBytes octets(static_cast<size_t>(flux.Taille()));
  flux.SetPosition(0);
  if (flux.Lire(octets.data(), octets.size()) != octets.size()) ErreurLectureFlux();
  FDocument = TDocumentXml::Charger(octets);
  if (!FDocument) throw Exception(ChargerChaine(FormateurTexte_RS_XmlMalForme));
  FNoeuds = FDocument->Noeud().Selectionner(u"//*|//text()");
  FCurseur = 0;
}

void TFormateurXml::DebutElementLecture(StringView ANom) {
  ChargerDocument();
  if (FCurseur >= FNoeuds.size() || FNoeuds[FCurseur].Type() != TypeNoeudXml::Element ||
      FNoeuds[FCurseur].Nom() != ANom)
    throw Exception(ChargerChaine(FormateurTexte_RS_TypeNoeudInattendu));
  ++FCurseur;
}

String TFormateurXml::LireTexte() {
  ChargerDocument();
  if (FCurseur >= FNoeuds.size() || FNoeuds[FCurseur].Type() != TypeNoeudXml::Texte) return {};
  return FNoeuds[FCurseur++].Valeur();
}

void TFormateurXml::VerifierNombreElements(int64_t ANombre, uint64_t AOctetsParElement) {
  (void)AOctetsParElement;
  ChargerDocument();
  if (ANombre < 0) throw ERangeError(ChargerChaine(FormateurTexte_RS_ErreurLecture));
  if (static_cast<uint64_t>(ANombre) > FNoeuds.size() - FCurseur) ErreurLectureFlux();
}
