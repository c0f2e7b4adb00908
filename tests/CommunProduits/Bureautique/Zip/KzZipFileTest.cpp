/*
 * Checks TKzZipFile in both directions: archives it writes are tested by unzip and Python's
 * zipfile, and archives made by Python and zip are read back through it. Creer builds an archive
 * in one call, Lire brings an entry back through a memory stream, and AttendreErreur pins the text
 * of a refusal. Tests that touch the disk work in their own folder from DossierEssai; the
 * preallocation test stays in memory. The object is closed before another tool or a raw byte read
 * looks at the archive it wrote.
 */
#include "CommunProduits/Bureautique/Zip/KzZipFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/CommunProduits/Bureautique/Zip/ArchivesEssai.h"

namespace {

using namespace ArchivesEssai;
namespace fs = std::filesystem;

// AIndex goes to Read unchecked, so a -1 from a failed IndexOf is passed on as it is.
std::string Lire(TZipFile& AZip, int32_t AIndex) {
  TFluxMemoire flux;
  AZip.Read(AIndex, flux);
  return std::string(flux.Octets().begin(), flux.Octets().end());
}

// Entries are added in list order, so a position in the list is the index the tests use later.
// Octets only views each string, which the caller's list keeps alive during the call.
void Creer(const fs::path& AChemin, std::initializer_list<std::pair<String, std::string>> AEntrees) {
  TKzZipFile zip;
  zip.Open(DepuisUtf8(AChemin.string()), TZipMode::zmWrite);
  for (const auto& [nom, contenu] : AEntrees) zip.Add(Octets(contenu), nom);
  zip.Close();
}

// The failure line is reached only when the action returns normally. An exception of another type
// is not caught here and fails the test by itself.
void AttendreErreur(const std::function<void()>& AAction, StringView AMessage) {
  try {
    AAction();
    ADD_FAILURE() << "aucune exception";
  } catch (const EZipException& e) {
    EXPECT_EQ(e.Message(), AMessage);
  }
}

TEST(KzZipFile, IndexOfIgnoreLaCasseAsciiSeulement) {
  const fs::path archive = DossierEssai() / "a.zip";
  Creer(archive, {{u"DIR/File.txt", "1"}, {u"ä.txt", "2"}, {u"x.txt", "3"}, {u"X.TXT", "4"}});
  TKzZipFile zip;
  zip.Open(DepuisUtf8(archive.string()), TZipMode::zmRead);
  // The query differs from the stored name in both case and separator: a backslash has to match
  // the slash of "DIR/File.txt".
  EXPECT_EQ(zip.IndexOf(u"dir\\file.txt"), 0);
  // Ä and ä differ by case outside ASCII, so they count as two names.
  EXPECT_EQ(zip.IndexOf(u"Ä.txt"), -1);
  EXPECT_EQ(zip.IndexOf(u"ä.txt"), 1);
  // The newest of two equal names.
  EXPECT_EQ(zip.IndexOf(u"x.txt"), 3);
  EXPECT_EQ(zip.IndexOf(u"absent"), -1);
}

TEST(KzZipFile, LesAutresOutilsLisentNosArchives) {
  const fs::path archive = DossierEssai() / "a.zip";
  std::string gros(300000, 'a');
  // The step of 7 shares no factor with 26, so the replaced bytes run through the whole alphabet:
  // a, h, o, v, c and so on. The data stays compressible without being one repeated byte.
  for (size_t i = 0; i < gros.size(); i += 7) gros[i] = static_cast<char>('a' + i % 26);
  {
    TKzZipFile zip;
    zip.Open(DepuisUtf8(archive.string()), TZipMode::zmWrite);
    // Python looks this entry up as "dossier/été.txt", so Add has to store a slash for the
    // backslash and encode the accents in a way zipfile recognises.
    zip.Add(Octets("bonjour"), u"dossier\\été.txt");
    zip.Add(Octets(gros), u"gros.bin");
    zip.Add(Octets("stocké"), u"s.txt", kZipStocke);
    zip.Add(Octets(""), u"vide");
    zip.Close();
  }
  // Python compares the large entry with this side file, which spares putting 300000 characters in
  // the script.
  Ecrire(archive.string() + ".gros", gros);
  EXPECT_EQ(Executer("unzip -tq '" + archive.string() + "'"), 0);
  EXPECT_EQ(Python("z = zipfile.ZipFile(sys.argv[1])\n"
                   "assert z.read('dossier/été.txt') == b'bonjour'\n"
                   "assert z.read('gros.bin') == open(sys.argv[1] + '.gros', 'rb').read()\n"
                   "assert z.read('s.txt') == 'stocké'.encode()\n"
                   "assert z.getinfo('s.txt').compress_type == 0\n"
                   "assert z.read('vide') == b''\n",
                   archive),
            0);
}

TEST(KzZipFile, NousLisonsLesArchivesDesAutresOutils) {
  const fs::path dossier = DossierEssai();
  const fs::path archive = dossier / "python.zip";
  // The archive comment comes after the end record, so a reader cannot expect that record to be
  // the last 22 bytes. The forced ZIP64 entry and the one with an unknown extra block show that
  // extra fields are passed over by their declared length.
  ASSERT_EQ(Python("z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                   "z.writestr('stocke.txt', b'abc' * 100, zipfile.ZIP_STORED)\n"
                   "z.writestr('deflate.txt', b'xyz' * 1000, zipfile.ZIP_DEFLATED)\n"
                   "i = zipfile.ZipInfo('cp437-\\u00e9.txt')\n"
                   "i.flag_bits = 0\n"
                   "z.writestr(i, b'nom')\n"
                   "i = zipfile.ZipInfo('extra.txt')\n"
                   "i.extra = struct.pack('<HH', 0xCAFE, 3) + b'abc'\n"
                   "i.comment = b'un commentaire'\n"
                   "z.writestr(i, b'champs')\n"
                   "with z.open('z64.bin', 'w', force_zip64=True) as f: f.write(b'q' * 5000)\n"
                   "z.comment = b'archive'\n"
                   "z.close()\n",
                   archive),
            0);
  TKzZipFile zip;
  zip.Open(DepuisUtf8(archive.string()), TZipMode::zmRead);
  ASSERT_EQ(zip.FileCount(), 5);
  std::string abc;
  for (int i = 0; i < 100; ++i) abc += "abc";
  EXPECT_EQ(Lire(zip, zip.IndexOf(u"stocke.txt")), abc);
  EXPECT_EQ(Lire(zip, zip.IndexOf(u"deflate.txt")).size(), 3000u);
  // Python writes a name without the UTF-8 flag in code page 437.
  EXPECT_EQ(zip.FileName(2), u"cp437-é.txt");
  // The ASCII letters differ in case but é is the same on both sides, so the name still matches.
  EXPECT_EQ(zip.IndexOf(u"CP437-é.TXT"), 2);
  EXPECT_EQ(Lire(zip, 2), "nom");
  EXPECT_EQ(Lire(zip, zip.IndexOf(u"extra.txt")), "champs");
  EXPECT_EQ(Lire(zip, zip.IndexOf(u"z64.bin")), std::string(5000, 'q'));

  const fs::path parZip = dossier / "zip.zip";
  Ecrire(dossier / "f.txt", std::string(10000, 'z'));
  // Running from inside the folder stores bare names. The second zip call appends a stored entry
  // to the first, compressed one; its source, python.zip.py, is the script that Python() left
  // beside the archive, so this must come after that call.
  ASSERT_EQ(Executer("cd '" + dossier.string() + "' && zip -q zip.zip f.txt && zip -q -0 zip.zip python.zip.py"), 0);
  TKzZipFile zip2;
  zip2.Open(DepuisUtf8(parZip.string()), TZipMode::zmRead);
  EXPECT_EQ(Lire(zip2, zip2.IndexOf(u"f.txt")), std::string(10000, 'z'));
  EXPECT_EQ(Lire(zip2, zip2.IndexOf(u"python.zip.py")), Contenu(dossier / "python.zip.py"));
}

TEST(KzZipFile, BeaucoupDEntreesPassentEnZip64) {
  const fs::path archive = DossierEssai() / "a.zip";
  {
    TKzZipFile zip;
    zip.Open(DepuisUtf8(archive.string()), TZipMode::zmWrite);
    // 0xFFFF is the largest value of the 16-bit entry count in the end record, and ZIP64 reserves
    // it to mean that the real count is in its own record. Names run from "0" to "65534", hence
    // the last name Python reads.
    for (int i = 0; i < 0xFFFF; ++i) zip.Add(Octets("x"), DepuisUtf8(std::to_string(i)), kZipStocke);
    zip.Close();
  }
  EXPECT_EQ(Python("z = zipfile.ZipFile(sys.argv[1])\n"
                   "assert len(z.infolist()) == 65535 and z.read('65534') == b'x'\n",
                   archive),
            0);
  TKzZipFile zip;
  zip.Open(DepuisUtf8(archive.string()), TZipMode::zmRead);
  EXPECT_EQ(zip.FileCount(), 0xFFFF);
  // Index 40000 is above 32767, so an index squeezed into a signed 16-bit value would fail here.
  EXPECT_EQ(Lire(zip, zip.IndexOf(u"40000")), "x");
}

TEST(KzZipFile, ExportEtImportBruts) {
  const fs::path dossier = DossierEssai();
  const fs::path source = dossier / "source.zip";
  // An entry whose Unicode-path block matches its name.
  ASSERT_EQ(Python("z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                   "i = zipfile.ZipInfo('nom.txt')\n"
                   "u = 'nom.txt'.encode()\n"
                   "i.extra = struct.pack('<HHBI', 0x7075, 5 + len(u), 1, zlib.crc32(b'nom.txt')) + u\n"
                   "z.writestr(i, b'donnees ' * 50, zipfile.ZIP_DEFLATED)\n"
                   "z.close()\n",
                   source),
            0);
  TKzZipFile lecture;
  lecture.Open(DepuisUtf8(source.string()), TZipMode::zmRead);
  const TZipHeader origine = lecture.FileInfo(0);
  // The block's declared length is 12: one version byte, four bytes of CRC-32 and the seven bytes
  // of "nom.txt". Its CRC-32 covers the name in the header, so it holds only while that name stays
  // the same.
  ASSERT_TRUE(TKzZipFile::TesterExtraFields(origine));

  const fs::path cible = dossier / "cible.zip";
  Creer(cible, {{u"premier.txt", "premier"}});
  TKzZipFile zip;
  zip.Open(DepuisUtf8(cible.string()), TZipMode::zmReadWrite);
  // Taken before any addition, because the first new local header must start exactly at this
  // offset.
  const uint64_t tailleAvant = zip.Size();
  // The data crosses still compressed, so the CRC-32 and both sizes must equal the source's. The
  // new name no longer fits the checksum in the Unicode-path block, and the extra field is
  // expected to be empty.
  zip.AjouterFluxCompresse(u"autre\\nom.txt", *lecture.RecupererFluxCompresse(0));
  // With an empty name nothing is renamed, and the extra field must come across unchanged.
  zip.AjouterFluxCompresse(u"", *lecture.RecupererFluxCompresse(0));
  const TZipHeader renomme = zip.FileInfo(1);
  EXPECT_EQ(renomme.LocalHeaderOffset, tailleAvant);
  EXPECT_EQ(renomme.CRC32, origine.CRC32);
  EXPECT_EQ(renomme.CompressedSize, origine.CompressedSize);
  EXPECT_EQ(renomme.UncompressedSize, origine.UncompressedSize);
  EXPECT_TRUE(renomme.ExtraField.empty());
  EXPECT_EQ(zip.FileInfo(2).ExtraField, origine.ExtraField);
  zip.Close();

  EXPECT_EQ(Executer("unzip -tq '" + cible.string() + "'"), 0);
  // The same object is opened again after Close, this time for reading, to prove that the copied
  // data also decompresses.
  zip.Open(DepuisUtf8(cible.string()), TZipMode::zmRead);
  EXPECT_EQ(zip.FileName(1), u"autre/nom.txt");
  for (const int32_t i : {1, 2}) {
    std::string attendu;
    for (int k = 0; k < 50; ++k) attendu += "donnees ";
    EXPECT_EQ(Lire(zip, i), attendu);
  }
}

TEST(KzZipFile, SansChangementLArchiveResteIdentique) {
  const fs::path dossier = DossierEssai();
  const fs::path archive = dossier / "zip.zip";
  Ecrire(dossier / "f.txt", "contenu");
  ASSERT_EQ(Executer("cd '" + dossier.string() + "' && zip -q zip.zip f.txt"), 0);
  const std::string avant = Contenu(archive);
  TKzZipFile zip;
  zip.Open(DepuisUtf8(archive.string()), TZipMode::zmReadWrite);
  EXPECT_EQ(Lire(zip, 0), "contenu");
  // Opened for writing but only read from, so Close must leave every byte as it was.
  zip.Close();
  EXPECT_EQ(Contenu(archive), avant);
}

TEST(KzZipFile, UneNouvelleDateReecritLeRepertoireSeulement) {
  const fs::path archive = DossierEssai() / "a.zip";
  Creer(archive, {{u"a.txt", "a"}});
  const std::string avant = Contenu(archive);
  // The first local header starts at byte 0 and holds its time and date in the four bytes at
  // offset 10, after the signature (4), version (2), flags (2) and method (2). They must keep the
  // old value, since only the central directory is rewritten.
  const std::string dateLocale = avant.substr(10, 4);
  TKzZipFile zip;
  zip.Open(DepuisUtf8(archive.string()), TZipMode::zmReadWrite);
  zip.ChangerDateDerniereModification(0, 0x5A210000);
  zip.ChangerExternalAttributes(0, 0x20);
  zip.Close();
  const std::string apres = Contenu(archive);
  EXPECT_EQ(apres.size(), avant.size());
  EXPECT_EQ(apres.substr(10, 4), dateLocale);
  zip.Open(DepuisUtf8(archive.string()), TZipMode::zmRead);
  EXPECT_EQ(zip.FileInfo(0).ModifiedDateTime, 0x5A210000u);
  EXPECT_EQ(zip.FileInfo(0).ExternalAttributes, 0x20u);
  // The archive is now open for reading only, so the setter has to refuse.
  AttendreErreur([&] { zip.ChangerDateDerniereModification(0, 0); },
                 u"Le fichier doit être ouvert en écriture");
  AttendreErreur([&] { zip.FileInfo(1); }, u"Index de liste hors limites (1)");
}

TEST(KzZipFile, UneNouvelleArchiveVideSeRouvre) {
  const fs::path archive = DossierEssai() / "vide.zip";
  Creer(archive, {});
  // An archive without entries is just the 22-byte end record: four signature bytes, then 18 zeros
  // for the counts, size, offset and comment length.
  EXPECT_EQ(Contenu(archive), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  TKzZipFile zip;
  zip.Open(DepuisUtf8(archive.string()), TZipMode::zmReadWrite);
  zip.Add(Octets("a"), u"a");
  zip.Close();
  EXPECT_EQ(Executer("unzip -tq '" + archive.string() + "'"), 0);
}

TEST(KzZipFile, LaPreAllocationReserveLeFlux) {
  TFluxMemoire flux;
  TKzZipFile zip;
  zip.Open(flux, TZipMode::zmWrite);
  zip.Add(Octets("abc"), u"a");
  // Called after Add so that the reserve of 1,048,576 bytes comes on top of what is already
  // written; the capacity check adds the two.
  zip.GererPreAllocation(1 << 20);
  EXPECT_GE(flux.Octets().capacity(), zip.Size() + (1 << 20));
  zip.Close();
  TKzZipFile relue;
  // The stream belongs to the test and outlives both objects, so the second can read what the
  // first wrote.
  relue.Open(flux, TZipMode::zmRead);
  EXPECT_EQ(Lire(relue, 0), "abc");
}

}  // namespace
