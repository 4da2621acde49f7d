// Each frame condensed onto its traverse and foot DOFs, and kept in the
// temporary files between the frame phase and the load cases.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ZolmirDiProva.h"
#include "engine/elements/Asta.h"

namespace {

namespace fs = std::filesystem;
using elements::ModelloTelaio;
using numeric::EngineMatrix;
using zolmirtest::ZolmirDiProva;

const char* const kSezioni = "SISTINT\n30000\nR,0.3,0.5\nR,0.6,1.0\n";

// A generic frame of two storeys on a foundation beam "W" (nodes 1-2), with
// a vertical spring at foot node 2, a horizontal one at node 5 (traverse 2),
// a beam with rigid ends and a fixed strut foot (node 7). On a grid of three
// nodes its feet are columns 10, 20 and 30.
std::string generico(bool graticcio) {
  return std::string("ZOLMIR,Generico\n1,2,2,") + (graticcio ? "3," : "0,") + "G,0,0,X\n" + kSezioni +
         "7,8,2,3\n0,0,000\n5,0,0C0,2000\n0,3,000\n5,3,000\n0,6,C00,500\n5,6,000\n-3,0,111\n"
         "3,4,0\n5,6,0\n"
         "W,1,2,2,1.2,3\nT,1,3,1\nT,2,4,1\nTR,3,4,1,0.2,0.3\nT,3,5,1\nT,4,6,1\nT,5,6,1\nT,7,3,1\n"
         "1,2\n" +
         (graticcio ? "1,10,2,20,7,30\n" : "");
}

// A rectangular frame of one span, two storeys, rigid ends and a foundation
// beam (code 11), columns 10 and 20.
std::string rettangolare(bool graticcio) {
  return std::string("ZOLMIR,Maglia\n1,2,2,") + (graticcio ? "2," : "") + "R,0,0,X\n" + kSezioni +
         "2,2,11\n10,20\n3,3\n0.5,5,0.75\n1,0.1,0.15,1,0.1,0.15\n1,0.2,0.1,1,0.2,0.1,1,0.2,0.1,1,0.2,0.1\n"
         "2,1.2,3,2,1.2,3,2,1.5,4\n1,2\n";
}

struct TelaioCondensato : ZolmirDiProva {
  explicit TelaioCondensato(std::string dati, bool DefTag = false) : ZolmirDiProva(std::move(dati)) {
    prova.impostazioni.DefTag = DefTag;
    condensa(1);
  }

  // The run flags the frame phase records for this frame.
  spaceframe::RiepilogoTelai riepilogo() const {
    spaceframe::RiepilogoTelai r(1);
    r.registra(telaio);
    return r;
  }
};

// The frame's whole stiffness, assembled densely by its numbering.
EngineMatrix rigidezzaDensa(const ModelloTelaio& m, const engine::ModuliElastici& moduli, bool DefTag) {
  EngineMatrix D = EngineMatrix::matrix(m.NumGdl, m.NumGdl);
  EngineMatrix T = EngineMatrix::matrix(6, 6), K = EngineMatrix::matrix(6, 6);
  for (int a = 1; a <= m.NumAste; ++a) {
    const int n1 = m.EstremiAsta(a, 1), n2 = m.EstremiAsta(a, 2), s = m.SezioneAsta(a);
    double L, sn, cs;
    const bool tr = m.ConTrattiRigidi != 0;
    EXPECT_TRUE(elements::RigidezzaAsta(m.TipoAsta(a), DefTag, m.CoordX(n1), m.CoordX(n2), m.CoordY(n1), m.CoordY(n2),
                                        m.AreaSezione(s), m.AChiSezione(s), m.InerziaSezione(s), 1000 * m.KWinkler(a),
                                        m.BWinkler(a), tr ? m.TrattiRigidi(a, 1) : 0, tr ? m.TrattiRigidi(a, 2) : 0,
                                        moduli.EInterno, moduli.GInterno, L, sn, cs, T, K));
    const int nodi[2] = {n1, n2};
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        const int gi = m.TabellaGdl(nodi[i / 3], i % 3 + 1), gj = m.TabellaGdl(nodi[j / 3], j % 3 + 1);
        if (gi != 0 && gj != 0) D(gi, gj) += K(i + 1, j + 1);
      }
  }
  for (int n = 1; n <= m.NumNodi; ++n)
    for (int c = 1; c <= 3; ++c)
      if (m.ConMolle == 1 && m.TabellaGdl(n, c) != 0) D(m.TabellaGdl(n, c), m.TabellaGdl(n, c)) += m.CostantiMolle(n, c);
  return D;
}

void condensazioneComeDenso(const TelaioCondensato& t, bool DefTag) {
  const ModelloTelaio& m = t.telaio.Telaio();
  const EngineMatrix S =
      zolmirtest::complementoDiSchur(rigidezzaDensa(m, t.datiGenerali.Moduli(), DefTag), m.NumGdlCondensati);
  const EngineMatrix& KTT = t.telaio.KTT();
  ASSERT_EQ(KTT.rows(), m.NumGdlCondensati);
  double scala = 0;
  for (int i = 1; i <= S.rows(); ++i) scala = std::max(scala, std::fabs(S(i, i)));
  for (int i = 1; i <= S.rows(); ++i)
    for (int j = 1; j <= S.rows(); ++j) {
      EXPECT_NEAR(KTT(i, j), S(i, j), 1e-9 * scala) << i << "," << j;
      EXPECT_EQ(KTT(i, j), KTT(j, i)) << i << "," << j;
    }
}

TEST(CondensaTelaio, GenericoSulGraticcio) {
  for (bool DefTag : {false, true}) {
    TelaioCondensato t(generico(true), DefTag);
    const ModelloTelaio& m = t.telaio.Telaio();
    // Traverses 1 and 2, then the feet in node order, settlement before rotation.
    EXPECT_EQ(m.NumGdlT, 2);
    EXPECT_EQ(m.NumGdlCondensati, 6);
    EXPECT_EQ(m.TabellaGdl(3, 1), 1);
    EXPECT_EQ(m.TabellaGdl(6, 1), 2);
    ASSERT_EQ(m.TabellaPiedi.size(), 3);
    const int attesi[3][4] = {{10, 1, 3, 4}, {20, 2, 5, 6}, {30, 7, 0, -1}};
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(m.TabellaPiedi(j).NumeroRitto, attesi[j - 1][0]);
      EXPECT_EQ(m.TabellaPiedi(j).NodoPiede, attesi[j - 1][1]);
      EXPECT_EQ(m.TabellaPiedi(j).GdlAbbassamento, attesi[j - 1][2]);
      EXPECT_EQ(m.TabellaPiedi(j).GdlRotazione, attesi[j - 1][3]);
    }
    EXPECT_EQ(t.Graticcio.riempiti(), 3);
    EXPECT_EQ(t.riepilogo().ConMolleTelai(), 1);
    EXPECT_EQ(t.riepilogo().ConWinklerTelai(), 1);
    condensazioneComeDenso(t, DefTag);
  }
}

TEST(CondensaTelaio, GenericoSenzaGraticcio) {
  TelaioCondensato t(generico(false));
  // Only the traverses: KTT is the lateral stiffness of the frame.
  EXPECT_EQ(t.telaio.Telaio().NumGdlCondensati, 2);
  EXPECT_EQ(t.telaio.Telaio().TabellaPiedi.size(), 0);
  condensazioneComeDenso(t, false);
}

TEST(CondensaTelaio, RettangolareConTraveDiFondazioneSulGraticcio) {
  TelaioCondensato t(rettangolare(true));
  const ModelloTelaio& m = t.telaio.Telaio();
  // Feet of column lines 1 and 2 on nodes 2 and 3 ("100"): settlement and rotation each.
  EXPECT_EQ(m.NumGdlCondensati, 6);
  ASSERT_EQ(m.TabellaPiedi.size(), 2);
  EXPECT_EQ(m.TabellaPiedi(1).NumeroRitto, 10);
  EXPECT_EQ(m.TabellaPiedi(1).GdlAbbassamento, 3);
  EXPECT_EQ(m.TabellaPiedi(1).GdlRotazione, 4);
  EXPECT_EQ(m.TabellaPiedi(2).NodoPiede, 3);
  EXPECT_EQ(m.TabellaPiedi(2).GdlAbbassamento, 5);
  EXPECT_EQ(m.TabellaPiedi(2).GdlRotazione, 6);
  EXPECT_EQ(t.riepilogo().ConTelaiRet(), 1);
  EXPECT_EQ(t.riepilogo().ConWinklerTelai(), 1);
  condensazioneComeDenso(t, false);
}

TEST(CondensaTelaio, RettangolareSenzaTraveDiFondazioneNonSiAppoggiaAlGraticcio) {
  TelaioCondensato t("ZOLMIR,M\n1,2,1,2,R,0,0,X\nSISTINT\n30000\nR,0.3,0.5\n2,2,0\n10,20\n3,3\n5\n1,1\n1,1,1,1\n1,2\n");
  // Fixed feet ("111"): no foot DOF, the records keep 0.
  EXPECT_EQ(t.telaio.Telaio().NumGdlCondensati, 2);
  EXPECT_EQ(t.telaio.Telaio().TabellaPiedi(1).GdlAbbassamento, 0);
  EXPECT_EQ(t.telaio.Telaio().TabellaPiedi(2).GdlRotazione, 0);
}

TEST(CondensaTelaio, PiedeConAbbassamentoImpedito) {
  // A foot whose vertical component is fixed and rotation free: only the
  // rotation joins the condensed set.
  TelaioCondensato t("ZOLMIR,P\n1,1,1,1,G,0,0,X\nSISTINT\n30000\nR,0.3,0.5\n"
                     "3,2,1,1\n0,0,010\n0,3,000\n4,0,111\n2,0\nT,1,2,1\nT,2,3,1\n1\n1,5\n");
  EXPECT_EQ(t.telaio.Telaio().NumGdlCondensati, 2);
  EXPECT_EQ(t.telaio.Telaio().TabellaPiedi(1).GdlAbbassamento, 0);
  EXPECT_EQ(t.telaio.Telaio().TabellaPiedi(1).GdlRotazione, 2);
}

TEST(CondensaTelaio, TraversoVuotoHaIlSuoGdl) {
  // A traverse with no node still owns its DOF, so the next one keeps DOF 2.
  TelaioCondensato t("ZOLMIR,V\n1,2,1,G,0,0,X\nSISTINT\n30000\nR,0.3,0.5\n"
                     "3,2,2,0\n0,0,111\n0,3,000\n4,0,111\n0\n2,0\nT,1,2,1\nT,2,3,1\n1,2\n");
  EXPECT_EQ(t.telaio.Telaio().NumGdlT, 2);
  EXPECT_EQ(t.telaio.Telaio().TabellaGdl(2, 1), 2);
}

// ---- Temporary files -------------------------------------------------------

void tabelleUguali(const ModelloTelaio& a, const ModelloTelaio& b) {
  EXPECT_EQ(a.NumNodi, b.NumNodi);
  EXPECT_EQ(a.NumAste, b.NumAste);
  EXPECT_EQ(a.NumTraversi, b.NumTraversi);
  EXPECT_EQ(a.ConMolle, b.ConMolle);
  EXPECT_EQ(a.ConTrattiRigidi, b.ConTrattiRigidi);
  for (int n = 1; n <= a.NumNodi; ++n) {
    EXPECT_EQ(a.CoordX(n), b.CoordX(n));
    EXPECT_EQ(a.CoordY(n), b.CoordY(n));
    EXPECT_EQ(a.CodiceVincolo(n), b.CodiceVincolo(n));
    for (int c = 1; c <= 3; ++c) {
      EXPECT_EQ(a.TabellaGdl(n, c), b.TabellaGdl(n, c));
      EXPECT_EQ(a.CostantiMolle(n, c), b.CostantiMolle(n, c));
    }
  }
  for (int m = 1; m <= a.NumAste; ++m) {
    EXPECT_EQ(a.TipoAsta(m), b.TipoAsta(m));
    EXPECT_EQ(a.EstremiAsta(m, 1), b.EstremiAsta(m, 1));
    EXPECT_EQ(a.EstremiAsta(m, 2), b.EstremiAsta(m, 2));
    EXPECT_EQ(a.SezioneAsta(m), b.SezioneAsta(m));
    EXPECT_EQ(a.BWinkler(m), b.BWinkler(m));
    EXPECT_EQ(a.KWinkler(m), b.KWinkler(m));
    EXPECT_EQ(a.TrattiRigidi(m, 1), b.TrattiRigidi(m, 1));
    EXPECT_EQ(a.TrattiRigidi(m, 2), b.TrattiRigidi(m, 2));
    EXPECT_EQ(a.ModuloE(m), b.ModuloE(m));
    EXPECT_EQ(a.ModuloG(m), b.ModuloG(m));
  }
  for (int p = 1; p <= a.NumTraversi + a.NumNodi; ++p) EXPECT_EQ(a.ListaTraversi(p), b.ListaTraversi(p)) << p;
  EXPECT_EQ(a.NumGdl, b.NumGdl);
  EXPECT_EQ(a.NumGdlCondensati, b.NumGdlCondensati);
  EXPECT_EQ(a.NumGdlT, b.NumGdlT);
  EXPECT_EQ(a.SemiBanda, b.SemiBanda);
  EXPECT_EQ(a.TabellaPiedi.size(), b.TabellaPiedi.size());
  for (int j = 1; j <= std::min(a.TabellaPiedi.size(), b.TabellaPiedi.size()); ++j) {
    EXPECT_EQ(a.TabellaPiedi(j).NumeroRitto, b.TabellaPiedi(j).NumeroRitto);
    EXPECT_EQ(a.TabellaPiedi(j).NodoPiede, b.TabellaPiedi(j).NodoPiede);
    EXPECT_EQ(a.TabellaPiedi(j).GdlAbbassamento, b.TabellaPiedi(j).GdlAbbassamento);
    EXPECT_EQ(a.TabellaPiedi(j).GdlRotazione, b.TabellaPiedi(j).GdlRotazione);
  }
  EXPECT_EQ(a.AreaSezione, b.AreaSezione);
  EXPECT_EQ(a.InerziaSezione, b.InerziaSezione);
}

void salva(TelaioCondensato& t) {
  t.fileTelai.apriScrittura();
  t.telaio.SalvaTelaio(t.fileTelai);
  t.fileTelai.chiudi();
}

// Frame 1 read back into `telaio`.
void rileggi(TelaioCondensato& t, spaceframe::TelaioInMemoria& telaio) {
  t.fileTelai.apriLettura();
  telaio.RileggiTelaio(1, t.fileTelai);
  t.fileTelai.chiudi();
}

TEST(FileTelaio, OgniBloccoTornaUguale) {
  for (const std::string& dati : {generico(true), generico(false), rettangolare(true), rettangolare(false)}) {
    TelaioCondensato t(dati);
    salva(t);
    const spaceframe::TelaioInMemoria& prima = t.telaio;
    // A frame of its own: nothing can come from the tables written.
    spaceframe::TelaioInMemoria z(t.prova.run, t.datiGenerali);
    rileggi(t, z);
    tabelleUguali(z.Telaio(), prima.Telaio());
    EXPECT_EQ(z.KTT(), prima.KTT());
    EXPECT_EQ(z.KTA(), prima.KTA());
    EXPECT_EQ(z.KAA(), prima.KAA());
    EXPECT_EQ(z.ImpalcatoTraverso(), prima.ImpalcatoTraverso());
    EXPECT_EQ(z.Telaio().VettoreSoluzione.size(), prima.Telaio().NumGdl);
    EXPECT_EQ(z.VettoreCondensato().size(), prima.Telaio().NumGdlCondensati);
    EXPECT_EQ(z.VettoreInterno().size(), prima.Telaio().NumGdl - prima.Telaio().NumGdlCondensati);
    if (z.TipoTelaio() == "G") {
      EXPECT_EQ(z.NumPiedi(), t.datiGenerali.ConGraticcio() ? prima.NumPiedi() : 0);
      continue;
    }
    const engine::TelaioRet& ret = prima.TelaioRet();
    const engine::TelaioRet& r = z.TelaioRet();
    EXPECT_EQ(r.NumPilastri, ret.NumPilastri);
    EXPECT_EQ(r.NumPiani, ret.NumPiani);
    EXPECT_EQ(r.TraveFondazione, ret.TraveFondazione);
    EXPECT_EQ(r.ConTrattiRigidi, ret.ConTrattiRigidi);
    EXPECT_EQ(r.NumerazioneRitti, ret.NumerazioneRitti);
    EXPECT_EQ(r.SezioniTravi, ret.SezioniTravi);
    EXPECT_EQ(r.SezioniPilastri, ret.SezioniPilastri);
    EXPECT_EQ(r.SezioniFondazione, ret.SezioniFondazione);
    EXPECT_EQ(r.BFondazione, ret.BFondazione);
    EXPECT_EQ(r.KFondazione, ret.KFondazione);
    // The left cantilever (index 0) is not kept.
    EXPECT_EQ(r.Luci(0), 0);
    for (int k = 1; k <= r.NumPilastri; ++k) EXPECT_EQ(r.Luci(k), ret.Luci(k));
  }
}

std::string contenuto(const spaceframe::FileTemporaneo& f) { return testsupport::leggiFile(f.descrittore()); }

TEST(FileTelaio, RigheDelFileDellaGeometria) {
  // Springs and a Winkler member: a spring block, one Winkler line per member.
  const std::string testa = "ZOLMIR,L\n1,1,1,G,0,0,X\nSISTINT\n30000\nR,0.3,0.5\n3,3,1,0\n0,0,111\n0,3,000\n4,0,0C0,700\n2,0\nT,1,2,1\n";
  {
    TelaioCondensato t(testa + "W,1,3,1,1,2\nT,2,3,1\n1\n");
    salva(t);
    EXPECT_EQ(contenuto(t.fileTelai.FileGeometria),
              "3,3,1,1,1,0\n0\n0\n4\n0\n3\n0\n\"111\"\n\"000\"\n\"0C0\"\n"
              "0\n0\n0\n0\n0\n0\n0\n700\n0\n"  // CostantiMolle
              "0\n0\n0\n1\n2\n3\n4\n5\n6\n"    // TabellaGdl
              "1,2,\"T\",1\n0,0\n1,3,\"W\",1\n1,2\n2,3,\"T\",1\n0,0\n"
              "2\n0\n0\n0\n"  // ListaTraversi: NumTraversi + NumNodi entries
              "1\n");
    EXPECT_TRUE(contenuto(t.fileTelai.FileMatrici).starts_with("6,1,1,5\n"));
  }
  {
    // Winkler and rigid ends: three lines for every member.
    TelaioCondensato t(testa + "WR,1,3,1,1,2,0.1,0.2\nT,2,3,1\n1\n");
    salva(t);
    const std::string g = contenuto(t.fileTelai.FileGeometria);
    EXPECT_NE(g.find("1,2,\"T\",1\n0,0\n0,0\n1,3,\"WR\",1\n1,2\n0.1,0.2\n2,3,\"T\",1\n0,0\n0,0\n2\n"), std::string::npos) << g;
  }
  {
    // A rectangular frame with a foundation beam: the mesh block first, the
    // index-0 values of the foundation arrays on lines of their own, the
    // spans without the left cantilever; with the grid the foot block at the end.
    TelaioCondensato t(rettangolare(true));
    salva(t);
    const std::string g = contenuto(t.fileTelai.FileGeometria);
    EXPECT_TRUE(g.starts_with("2,2,1,1\n10\n20\n5\n0.75\n1\n1\n1\n1\n1\n1\n2\n2\n2\n1.2\n1.2\n1.5\n3\n3\n4\n8,9,2,0,1,1\n"))
        << g;
    EXPECT_TRUE(g.ends_with("2\n10\n2\n3\n4\n20\n3\n5\n6\n")) << g;
  }
}

TEST(FileTelaio, GeometriaTroncata) {
  TelaioCondensato t(generico(true));
  salva(t);
  const int geometria = t.fileTelai.FileGeometria.descrittore();
  ASSERT_EQ(0, ::ftruncate(geometria, static_cast<off_t>(contenuto(t.fileTelai.FileGeometria).size() / 2)));
  EXPECT_EQ(enginetest::interruzione([&] { rileggi(t, t.telaio); }),
            "Esecuzione interrotta: errore di lettura o scrittura del file temporaneo GEOMSPA.TMP");
}

TEST(FileTelaio, CarichiDelloSchema) {
  // The frame's loads of a case: a nodal load and a member load, reduced
  // onto its condensed DOFs.
  TelaioCondensato t(generico(true) + "1,1\n3,12.5,0,0\n7,0,-0.1\n");
  spaceframe::TelaioInMemoria& z = t.telaio;
  z.LeggiCarichiTelaio();
  z.CondensaCarichiTelaio();
  const ModelloTelaio prima = z.Telaio();
  const EngineMatrix interno = z.VettoreInterno(), condensato = z.VettoreCondensato();
  ASSERT_EQ(prima.CarichiNodali(3, 1), 12.5);
  ASSERT_EQ(prima.CarichiAste(7, 2), -0.1);
  ASSERT_NE(interno, EngineMatrix::vector(interno.size()));
  ASSERT_NE(condensato, EngineMatrix::vector(condensato.size()));
  salva(t);
  t.FileCarichi.apriScrittura();
  z.SalvaCarichiTelaio(t.FileCarichi);
  t.FileCarichi.chiudi();
  // Read back into a frame of its own.
  spaceframe::TelaioInMemoria riletto(t.prova.run, t.datiGenerali);
  rileggi(t, riletto);
  t.FileCarichi.apriLettura();
  riletto.RileggiCarichiTelaio(true, t.FileCarichi);
  EXPECT_EQ(riletto.Telaio().CarichiNodali, prima.CarichiNodali);
  EXPECT_EQ(riletto.Telaio().CarichiAste, prima.CarichiAste);
  EXPECT_EQ(riletto.VettoreInterno(), interno);
  EXPECT_EQ(riletto.VettoreCondensato(), condensato);
  // Without frame loads nothing is read and everything is 0.
  t.FileCarichi.chiudi();
  z.RileggiCarichiTelaio(false, t.FileCarichi);
  EXPECT_EQ(z.Telaio().CarichiNodali, EngineMatrix::matrix(z.Telaio().NumNodi, 3));
  EXPECT_EQ(z.VettoreInterno(), EngineMatrix::vector(interno.size()));
  EXPECT_EQ(z.VettoreCondensato(), EngineMatrix::vector(condensato.size()));
}

}  // namespace
