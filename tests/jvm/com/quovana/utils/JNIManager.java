// Stand-in for the app's bridge class: records every call the native side makes and answers the queries.
package com.quovana.utils;

import java.util.ArrayList;
import java.util.List;

public class JNIManager {
    public static final List<String> calls = new ArrayList<>();
    public static String language = "ko";
    public static String version = "9.8.7";

    static synchronized void record(String s) { calls.add(s); }

    public static void sendInt(int code) { record("sendInt " + code); }
    public static void sendAll(int code, String text) { record("sendAll " + code + " " + text); }
    public static void sendTwoInt(int code, int value) { record("sendTwoInt " + code + " " + value); }
    public static void sendThreeInt(int code, int a, int b) { record("sendThreeInt " + code + " " + a + " " + b); }
    public static void sendIntStringInt(int code, String text, int value) {
        record("sendIntStringInt " + code + " " + text + " " + value);
    }
    public static void send() { record("send"); }
    public static void sendString(String text) { record("sendString " + text); }
    // getInt and getString are left out on purpose: their lookups must fail quietly.

    public static String getLanguge() { record("getLanguge"); return language; }
    public static String getVersion() { record("getVersion"); return version; }
    public static void ump_consentRequest() { record("ump_consentRequest"); }
    public static void ump_showPrivacyOptions() { record("ump_showPrivacyOptions"); }
    public static boolean ump_getConsentOn() { record("ump_getConsentOn"); return true; }
    public static boolean ump_getConsentProcessEnd() { record("ump_getConsentProcessEnd"); return true; }

    // A method with the right name and the wrong signature must not be called.
    public static void sendInt(long code) { record("WRONG sendInt(long) " + code); }

    public static native void receive(int code);
    public static native void receiveII(int code, int value);
    public static native void receiveIS(int code, String text);
    public static native void callbackAchievement(String id);
}
