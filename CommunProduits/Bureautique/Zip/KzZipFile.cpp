/*
 * Adds to the base archive a hash index of names, a record of changes, and the transfer of entries
 * in compressed form. AjouterEnTete links a header into its bucket's chain, and IndexOf walks that
 * chain. ViderEntrees must have reset the buckets before the first header arrives.
 * RecupererFluxCompresse and AjouterFluxCompresse share one layout: fixed header, name, extra
 * field, comment, then data, so a change to one must be made in the other.
 */
#include "CommunProduits/Bureautique/Zip/KzZipFile.h"

#include <zlib.h>

#include <algorithm>

#include "CommunProduits/Bureautique/Zip/OctetsZip.h"
#include "CommunProduits/Objets/Texte/Casse.h"

using namespace OctetsZip;

namespace {

constexpr uint16_t kTagCheminUnicode = 0x7075;
// The 4-byte signature and 38 bytes of fields: a 46-byte central header less its own signature and
// its 4-byte offset.
constexpr size_t kTailleExportee = 42;

String AvecBarres(StringView ANom) {
  String nom(ANom);
  std::replace(nom.begin(), nom.end(), u'\\', u'/');
  return nom;
}

// Letters outside ASCII must be identical: "É" and "é" are different names here.
bool EgalSansCasseAscii(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  const auto bas = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  for (size_t i = 0; i < A.size(); ++i)
    if (bas(A[i]) != bas(B[i])) return false;
  return true;
}

// A UTF-8 name field against the sought name in UTF-8, "\" as "/", ASCII letters without case:
// the same answer as comparing the decoded texts, without decoding each name of the chain.
bool EgalOctetsSansCasseAscii(const TBytes& ANom, const std::string& ACherche) {
  // Folding one byte gives one byte, so different lengths settle the answer. Bytes of multi-byte
  // characters are 0x80 or more and are compared unchanged.
  if (ANom.size() != ACherche.size()) return false;
  const auto normal = [](uint8_t c) -> uint8_t {
    if (c == '\\') return '/';
    return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c;
  };
  for (size_t i = 0; i < ANom.size(); ++i)
    if (normal(ANom[i]) != normal(static_cast<uint8_t>(ACherche[i]))) return false;
  return true;
}

void LireFlux(TFlux& AFlux, void* ATampon, size_t ATaille) {
  if (AFlux.Lire(ATampon, ATaille) != ATaille) throw EZipException(kErreurLectureZip);
}

}  // namespace

// Names that IndexOf treats as equal must fall in the same bucket, hence the same folding of "\"
// and case first. "ab" becomes "AB": 65, then 65 * 16 + 66 = 1106, and 1106 % 1021 = 85.
int32_t TKzZipFile::HacherNomZip(StringView ANom) {
  const String nom = MajusculesInvariantes(AvecBarres(ANom));
  uint32_t h = 0;
  for (const char16_t u : nom) {
    h = (h << 4) + u;
    // The top four bits are folded into the lowest four and then cleared. h keeps 28 bits, so the
    // next shift by four loses none.
    if (const uint32_t g = h & 0xF0000000; g != 0) h ^= g >> 28;
    h &= 0x0FFFFFFF;
  }
  return static_cast<int32_t>(h % kNombreSeaux);
}

void TKzZipFile::ViderEntrees() {
  FIsDirty = false;
  TZipFile::ViderEntrees();
  // -1 ends a chain. Zero would not do, being the index of the first entry.
  FHashTable.fill(-1);
}

void TKzZipFile::AjouterEnTete(TZipHeader AEnTete, int32_t AIndex, bool AModification) {
  const int32_t seau = HacherNomZip(DecoderNom(AEnTete));
  // The new entry points to the former head and then becomes the head, so the newest is met first.
  // With entries 3 and 7 in one bucket, the table holds 7, 7 leads to 3, and 3 to -1. The link is
  // set before the header is moved away.
  AEnTete.NextItemIndex = FHashTable[static_cast<size_t>(seau)];
  TZipFile::AjouterEnTete(std::move(AEnTete), AIndex, AModification);
  FHashTable[static_cast<size_t>(seau)] = AIndex;
  FIsDirty = AModification;
}

void TKzZipFile::AvantFermeture() {
  // Leaving write mode is what keeps an unchanged archive from being rewritten at closing; a new
  // one stays in write mode for its end record.
  if (!FIsDirty && !Nouvelle()) SetMode(TZipMode::zmRead);
}

int32_t TKzZipFile::IndexOf(StringView AFileName) {
  const String cherche = AvecBarres(AFileName);
  const std::string chercheUtf8 = EnUtf8(cherche);
  for (int32_t i = FHashTable[static_cast<size_t>(HacherNomZip(cherche))]; i >= 0;) {
    const TZipHeader& h = EnTetes()[static_cast<size_t>(i)];
    // Different names can share a bucket, so each candidate is compared in full. A name without
    // the UTF-8 flag has to be decoded first.
    if (EstUtf8(h) ? EgalOctetsSansCasseAscii(h.FileName, chercheUtf8)
                   : EgalSansCasseAscii(AvecBarres(DecoderNom(h)), cherche))
      return i;
    i = h.NextItemIndex;
  }
  return -1;
}

void TKzZipFile::VerifierEcriture() {
  if (Mode() != TZipMode::zmWrite && Mode() != TZipMode::zmReadWrite)
    throw EZipException(kZipPasEnEcriture);
}

void TKzZipFile::ChangerDateDerniereModification(int32_t AIndex, uint32_t ADerniereModification) {
  VerifierEcriture();
  EnTeteModifiable(AIndex).ModifiedDateTime = ADerniereModification;
  FIsDirty = true;
}

void TKzZipFile::ChangerExternalAttributes(int32_t AIndex, uint32_t AValeur) {
  VerifierEcriture();
  EnTeteModifiable(AIndex).ExternalAttributes = AValeur;
  FIsDirty = true;
}

void TKzZipFile::GererPreAllocation(uint64_t ATailleMajoreeProchainementAjoutee) {
  if (Mode() != TZipMode::zmClosed)
    FluxArchive().ReserverCapacite(Size() + ATailleMajoreeProchainementAjoutee);
}

// Walks the blocks, each a 2-byte tag, a 2-byte size and its data. A block running past the end
// gives false; one to three leftover bytes are ignored, and an empty field gives true.
bool TKzZipFile::TesterExtraFields(const TZipHeader& AHeader) {
  const TBytes& extra = AHeader.ExtraField;
  const size_t fin = std::min<size_t>(AHeader.ExtraFieldLength, extra.size());
  for (size_t i = 0; i + 4 <= fin;) {
    const uint16_t tag = Lire16(&extra[i]);
    const size_t taille = Lire16(&extra[i + 2]);
    if (i + 4 + taille > fin) return false;
    if (tag == kTagCheminUnicode) {
      const uint8_t* bloc = &extra[i + 4];
      // The data is a version byte, which must be 1, a 4-byte CRC and the UTF-8 name, hence at
      // least 5 bytes.
      if (taille < 5 || bloc[0] != 1) return false;
      const std::string utf8(reinterpret_cast<const char*>(bloc + 5), taille - 5);
      // Text that does not come back identical from decoding and encoding is refused as malformed.
      if (EnUtf8(DepuisUtf8(utf8)) != utf8) return false;
      // The CRC covers the header's name bytes as stored, which ties the block to that name and
      // exposes it after a renaming.
      if (Lire32(bloc + 1) !=
          crc32_z(crc32(0, nullptr, 0), AHeader.FileName.data(), AHeader.FileName.size()))
        return false;
    }
    i += 4 + taille;
  }
  return true;
}

std::unique_ptr<TFluxMemoire> TKzZipFile::RecupererFluxCompresse(int32_t AIndex) {
  const TZipHeader& h = FileInfo(AIndex);
  if (Mode() == TZipMode::zmClosed) throw EZipException(kZipPasEnLecture);
  uint8_t entete[kTailleExportee];
  Poser32(entete, kSignatureLocale);
  PoserChampsEnTete(entete + 4, h);
  auto flux = std::make_unique<TFluxMemoire>();
  const uint64_t compressee = TailleCompressee(h);
  flux->ReserverCapacite(sizeof entete + h.FileName.size() + h.ExtraField.size() +
                         h.FileComment.size() + compressee);
  for (const auto& [octets, taille] :
       {std::pair{static_cast<const uint8_t*>(entete), sizeof entete},
        std::pair{h.FileName.data(), h.FileName.size()},
        std::pair{h.ExtraField.data(), h.ExtraField.size()},
        std::pair{h.FileComment.data(), h.FileComment.size()}})
    flux->Ecrire(octets, taille);

  const uint64_t position = PositionEnTeteLocal(h);
  // Comparing position first keeps the unsigned subtraction from wrapping round to a huge value.
  if (position > Size() || Size() - position < kTailleEnTeteLocal) throw EZipException(kErreurLectureZip);
  uint8_t longueurs[4];
  // Offset 26 of a local header holds the lengths of its name and extra field. They are read here
  // because the local extra field may differ in size from the central one. At position 1000,
  // lengths 8 and 20 put the data at 1000 + 30 + 8 + 20 = 1058.
  FluxArchive().SetPosition(position + 26);
  LireFlux(FluxArchive(), longueurs, sizeof longueurs);
  const uint64_t debut = position + kTailleEnTeteLocal + Lire16(longueurs) + Lire16(longueurs + 2);
  if (debut > Size() || compressee > Size() - debut) throw EZipException(kErreurLectureZip);
  FluxArchive().SetPosition(debut);
  Copier(FluxArchive(), *flux, compressee);
  return flux;
}

void TKzZipFile::AjouterFluxCompresse(StringView ANomFichier, TFlux& AStream) {
  VerifierEcriture();
  // Needed because an exported stream is handed over positioned at its end.
  AStream.SetPosition(0);
  uint8_t e[kTailleExportee];
  LireFlux(AStream, e, sizeof e);
  if (Lire32(e) != kSignatureLocale) throw EZipException(kErreurLectureZip);
  TZipHeader h;
  LireChampsEnTete(e + 4, h);
  const uint64_t variable = uint64_t{h.FileNameLength} + h.ExtraFieldLength + h.FileCommentLength;
  // Checks the announced lengths against what remains before any buffer is sized.
  if (AStream.OctetsRestants() < variable) throw EZipException(kErreurLectureZip);
  const auto lire = [&](TBytes& AChamp, size_t ATaille) {
    AChamp.resize(ATaille);
    LireFlux(AStream, AChamp.data(), ATaille);
  };
  // The old name is read even when it will be replaced, since this moves the stream on to the
  // extra field.
  lire(h.FileName, h.FileNameLength);
  if (!ANomFichier.empty()) {
    // The new name is written in UTF-8; a name kept as it is keeps the flag it was read with.
    h.Flag |= kZipDrapeauUtf8;
    h.FileName = EncoderNom(AvecBarres(ANomFichier), h);
    h.FileNameLength = static_cast<uint16_t>(h.FileName.size());
  }
  lire(h.ExtraField, h.ExtraFieldLength);
  // Must follow the renaming, so that the CRC is tested against the name to be written, and must
  // precede the recount of ExtraFieldLength, since the removal can shorten the field.
  if (!TesterExtraFields(h)) SupprimerBlocExtra(h.ExtraField, kTagCheminUnicode);
  lire(h.FileComment, h.FileCommentLength);
  const uint64_t compressee = TailleCompressee(h);
  if (AStream.OctetsRestants() < compressee) throw EZipException(kErreurLectureZip);

  const uint64_t position = Size();
  DefinirPositionEnTeteLocal(h, position);
  h.ExtraFieldLength = static_cast<uint16_t>(h.ExtraField.size());
  uint8_t local[kTailleEnTeteLocal];
  PoserEnTeteLocal(local, h);
  FluxArchive().SetPosition(position);
  for (const auto& [octets, taille] : {std::pair{static_cast<const uint8_t*>(local), sizeof local},
                                       std::pair{static_cast<const uint8_t*>(h.FileName.data()), h.FileName.size()},
                                       std::pair{static_cast<const uint8_t*>(h.ExtraField.data()), h.ExtraField.size()}})
    if (FluxArchive().Ecrire(octets, taille) != taille) throw EZipException(kErreurEcritureZip);
  Copier(AStream, FluxArchive(), compressee);
  SetFinDonnees(FluxArchive().Position());
  // Registered last: if a write or the copy throws, neither the entry list nor the index mentions
  // the entry.
  AjouterEnTete(std::move(h), FileCount(), true);
}
