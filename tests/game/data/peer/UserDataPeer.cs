// Reference peer for the save file: writes and reads UserData records with the .NET binary serializer.
// Compiled with mcs into an assembly named "rangeline" so the library record names the same library as ours.
//
//   rangeline.exe write IN.txt OUT.dat [--spare N] [--stale] [--share-strings] [--exact]
//   rangeline.exe fresh OUT.dat            a record as a new player's, made by the peer itself
//   rangeline.exe read FILE.dat            prints the record in the text form below (exit 3 if not a UserData)
//   rangeline.exe check FILE.dat           exit 0 when the serializer reads the file as a UserData (null lists too)
//   rangeline.exe bench IN.dat DIR ROUNDS  save+load round trips of the record in IN.dat, in memory and
//                                          through a file in DIR
//
// Text form, one member a line in declaration order: "name value" for scalars, "name count v1 v2 ..." for
// lists, strings as "x" + lowercase hex of their UTF-8 bytes, lastOpenTime as "ticks kind" (kind = top 2 bits).
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class UserData {
    public int level = 1;
    public int money = 5;
    public int gunID = 1;
    public int targetID = 1;
    public int highScore = 0;
    public List<int> unlockedGunIDs = new List<int> { 1 };
    public List<int> unlockedTargetIDs = new List<int> { 1 };
    public int keys = 0;
    public bool music = true;
    public bool sfx = true;
    public bool vibrate = true;
    public bool rated = false;
    public List<string> goalAchieved = new List<string>();
    public List<string> rewardClaimed = new List<string>();
    public List<int> targetDestroyByGunIDs = new List<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    public int gemHit = 0;
    public int dayPlayed = 1;
    public DateTime lastOpenTime = DateTime.Now;
}

public static class Peer {
    class Options {
        public int spare;
        public bool stale;
        public bool shareStrings;
        public bool exact;
    }

    static int Main(string[] args) {
        try {
            if (args.Length >= 3 && args[0] == "write") {
                Options o = ParseOptions(args, 3);
                Serialize(Parse(File.ReadAllLines(args[1]), o), args[2]);
                return 0;
            }
            if (args.Length == 2 && args[0] == "fresh") {
                Serialize(new UserData(), args[1]);
                return 0;
            }
            if (args.Length == 2 && args[0] == "read") {
                object root;
                using (FileStream fs = File.OpenRead(args[1])) root = new BinaryFormatter().Deserialize(fs);
                UserData d = root as UserData;
                if (d == null) {
                    Console.Error.WriteLine("peer: root is " + (root == null ? "null" : root.GetType().FullName));
                    return 3;
                }
                Console.Out.Write(Format(d));
                return 0;
            }
            if (args.Length == 2 && args[0] == "check") {
                object root;
                using (FileStream fs = File.OpenRead(args[1])) root = new BinaryFormatter().Deserialize(fs);
                return root is UserData ? 0 : 3;
            }
            if (args.Length == 4 && args[0] == "bench") {
                UserData d;
                using (FileStream fs = File.OpenRead(args[1])) d = (UserData)new BinaryFormatter().Deserialize(fs);
                Bench(d, args[2], int.Parse(args[3]));
                return 0;
            }
        } catch (Exception e) {
            Console.Error.WriteLine("peer: " + e.GetType().Name + ": " + e.Message);
            return 2;
        }
        Console.Error.WriteLine("usage: rangeline.exe write IN OUT [--spare N] [--stale] [--share-strings] [--exact]"
                                + " | fresh OUT | read FILE | check FILE | bench IN DIR ROUNDS");
        return 1;
    }

    static Options ParseOptions(string[] args, int from) {
        Options o = new Options();
        for (int i = from; i < args.Length; i++) {
            if (args[i] == "--spare") o.spare = int.Parse(args[++i]);
            else if (args[i] == "--stale") o.stale = true;
            else if (args[i] == "--share-strings") o.shareStrings = true;
            else if (args[i] == "--exact") o.exact = true;
            else throw new ArgumentException("unknown option " + args[i]);
        }
        return o;
    }

    static void Serialize(UserData d, string path) {
        using (FileStream fs = File.Create(path)) new BinaryFormatter().Serialize(fs, d);
    }

    // --exact: capacity equals count, as our writer lays lists out; otherwise lists grow by Add as in a
    // running game, --spare reserves extra slots, --stale leaves removed values in the spare int slots.
    static List<T> MakeList<T>(List<T> values, Options o, T filler) {
        if (o.exact) return values.Count == 0 ? new List<T>() : new List<T>(values.ToArray());
        List<T> list = o.spare > 0 ? new List<T>(values.Count + o.spare) : new List<T>();
        foreach (T v in values) list.Add(v);
        if (o.stale) {
            for (int i = 0; i < 3; i++) list.Add(filler);
            list.RemoveRange(values.Count, 3);
        }
        return list;
    }

    static UserData Parse(string[] lines, Options o) {
        UserData d = new UserData();
        foreach (string line in lines) {
            if (line.Length == 0) continue;
            string[] f = line.Split(' ');
            switch (f[0]) {
                case "level": d.level = int.Parse(f[1]); break;
                case "money": d.money = int.Parse(f[1]); break;
                case "gunID": d.gunID = int.Parse(f[1]); break;
                case "targetID": d.targetID = int.Parse(f[1]); break;
                case "highScore": d.highScore = int.Parse(f[1]); break;
                case "unlockedGunIDs": d.unlockedGunIDs = MakeList(Ints(f), o, 77); break;
                case "unlockedTargetIDs": d.unlockedTargetIDs = MakeList(Ints(f), o, 78); break;
                case "keys": d.keys = int.Parse(f[1]); break;
                case "music": d.music = f[1] == "1"; break;
                case "sfx": d.sfx = f[1] == "1"; break;
                case "vibrate": d.vibrate = f[1] == "1"; break;
                case "rated": d.rated = f[1] == "1"; break;
                case "goalAchieved": d.goalAchieved = MakeList(Strings(f, o), o, "stale"); break;
                case "rewardClaimed": d.rewardClaimed = MakeList(Strings(f, o), o, "stale"); break;
                case "targetDestroyByGunIDs": d.targetDestroyByGunIDs = MakeList(Ints(f), o, 79); break;
                case "gemHit": d.gemHit = int.Parse(f[1]); break;
                case "dayPlayed": d.dayPlayed = int.Parse(f[1]); break;
                case "lastOpenTime": d.lastOpenTime = FromRaw(ulong.Parse(f[1]), int.Parse(f[2])); break;
                default: throw new FormatException("unknown member " + f[0]);
            }
        }
        return d;
    }

    static List<int> Ints(string[] f) {
        int n = int.Parse(f[1]);
        List<int> r = new List<int>();
        for (int i = 0; i < n; i++) r.Add(int.Parse(f[2 + i]));
        return r;
    }

    static List<string> Strings(string[] f, Options o) {
        int n = int.Parse(f[1]);
        List<string> r = new List<string>();
        for (int i = 0; i < n; i++) {
            string s = Unhex(f[2 + i]);
            r.Add(o.shareStrings ? string.Intern(s) : s);
        }
        return r;
    }

    static string Unhex(string h) {
        byte[] b = new byte[(h.Length - 1) / 2];
        for (int i = 0; i < b.Length; i++) b[i] = byte.Parse(h.Substring(1 + 2 * i, 2), NumberStyles.HexNumber);
        return new UTF8Encoding(false, true).GetString(b);
    }

    static string Hex(string s) {
        StringBuilder sb = new StringBuilder("x");
        foreach (byte b in new UTF8Encoding(false, true).GetBytes(s)) sb.Append(b.ToString("x2"));
        return sb.ToString();
    }

    // The serializer keeps a DateTime's raw 64 bits (ticks and kind, including the second local kind);
    // the public API cannot make or show kind 3, so the raw field is reached by reflection.
    static FieldInfo RawField() {
        foreach (FieldInfo fi in typeof(DateTime).GetFields(BindingFlags.Instance | BindingFlags.NonPublic))
            if (fi.FieldType == typeof(ulong)) return fi;
        throw new MissingFieldException("DateTime raw field");
    }

    static DateTime FromRaw(ulong ticks, int kind) {
        object boxed = new DateTime(0);
        RawField().SetValue(boxed, ticks | ((ulong)kind << 62));
        return (DateTime)boxed;
    }

    static string Raw(DateTime t) {
        ulong raw = (ulong)RawField().GetValue(t);
        return (raw & 0x3FFFFFFFFFFFFFFFUL) + " " + (raw >> 62);
    }

    static string Format(UserData d) {
        StringBuilder sb = new StringBuilder();
        sb.Append("level ").Append(d.level).Append('\n');
        sb.Append("money ").Append(d.money).Append('\n');
        sb.Append("gunID ").Append(d.gunID).Append('\n');
        sb.Append("targetID ").Append(d.targetID).Append('\n');
        sb.Append("highScore ").Append(d.highScore).Append('\n');
        IntList(sb, "unlockedGunIDs", d.unlockedGunIDs);
        IntList(sb, "unlockedTargetIDs", d.unlockedTargetIDs);
        sb.Append("keys ").Append(d.keys).Append('\n');
        sb.Append("music ").Append(d.music ? 1 : 0).Append('\n');
        sb.Append("sfx ").Append(d.sfx ? 1 : 0).Append('\n');
        sb.Append("vibrate ").Append(d.vibrate ? 1 : 0).Append('\n');
        sb.Append("rated ").Append(d.rated ? 1 : 0).Append('\n');
        StringList(sb, "goalAchieved", d.goalAchieved);
        StringList(sb, "rewardClaimed", d.rewardClaimed);
        IntList(sb, "targetDestroyByGunIDs", d.targetDestroyByGunIDs);
        sb.Append("gemHit ").Append(d.gemHit).Append('\n');
        sb.Append("dayPlayed ").Append(d.dayPlayed).Append('\n');
        sb.Append("lastOpenTime ").Append(Raw(d.lastOpenTime)).Append('\n');
        return sb.ToString();
    }

    static void IntList(StringBuilder sb, string name, List<int> l) {
        sb.Append(name).Append(' ').Append(l.Count);
        foreach (int v in l) sb.Append(' ').Append(v);
        sb.Append('\n');
    }

    static void StringList(StringBuilder sb, string name, List<string> l) {
        sb.Append(name).Append(' ').Append(l.Count);
        foreach (string v in l) sb.Append(' ').Append(Hex(v));
        sb.Append('\n');
    }

    // The same loop as our benchmark: serialize then deserialize, once in memory and once through a file
    // written to a temporary name, flushed to disk and moved over data.dat.
    static void Bench(UserData d, string dir, int rounds) {
        BinaryFormatter bf = new BinaryFormatter();
        for (int i = 0; i < rounds / 10 + 1; i++) MemoryRound(bf, d);
        Stopwatch sw = Stopwatch.StartNew();
        for (int i = 0; i < rounds; i++) MemoryRound(bf, d);
        double memNs = sw.Elapsed.TotalMilliseconds * 1e6 / rounds;

        string path = Path.Combine(dir, "data.dat");
        string tmp = path + ".tmp";
        int fileRounds = Math.Max(1, rounds / 20);
        sw = Stopwatch.StartNew();
        for (int i = 0; i < fileRounds; i++) {
            using (FileStream fs = new FileStream(tmp, FileMode.Create, FileAccess.Write)) {
                bf.Serialize(fs, d);
                fs.Flush(true);
            }
            if (File.Exists(path)) File.Replace(tmp, path, null);
            else File.Move(tmp, path);
            using (FileStream fs = File.OpenRead(path)) {
                if (!(bf.Deserialize(fs) is UserData)) throw new InvalidDataException("not a UserData");
            }
        }
        double fileNs = sw.Elapsed.TotalMilliseconds * 1e6 / fileRounds;
        Console.Out.WriteLine("memory_ns " + memNs.ToString("F0", CultureInfo.InvariantCulture));
        Console.Out.WriteLine("file_ns " + fileNs.ToString("F0", CultureInfo.InvariantCulture));
    }

    static void MemoryRound(BinaryFormatter bf, UserData d) {
        MemoryStream ms = new MemoryStream();
        bf.Serialize(ms, d);
        ms.Position = 0;
        if (!(bf.Deserialize(ms) is UserData)) throw new InvalidDataException("not a UserData");
    }
}
