// The game's platform side in a page, answering the way the desktop sandbox does: store prices and
// purchases, rewarded advertisements that reward, sign-in, achievements and leaderboards logged, the
// review question, share, and web pages in a new tab. A site that reaches a real store replaces this
// one file; the contract (call, start, the messages) is in web/README.md.
(function () {
    'use strict';
    const JNI = 'com/quovana/utils/JNIManager';
    const AGREE = 'com/quovana/util/AgreeManager';
    const PACKAGE = 'com.quovana.brindlewick';
    // The numbered messages the sandbox answers (the game's BridgeMessage codes).
    const SHARE_GAME = 4, REWARD_CLAIM = 5, SHOW_REWARDED_AD = 13, REWARDED_AD_DONE = 14, REWARDED_AD_READY = 15,
        PRODUCT_PRICES = 16, PURCHASE_GOLD = 17, OPEN_REVIEW = 18, SIGN_IN = 19, SIGN_OUT = 20,
        SHOW_ACHIEVEMENTS = 21, SHOW_LEADERBOARDS = 22, UNLOCK_ACHIEVEMENT = 23, SET_ACHIEVEMENT_STEPS = 24,
        SUBMIT_SCORE = 25, SHOW_MESSAGE = 29;
    const PRICES = '$0.99|$1.99|$3.99|$9.99|$16.99|$34.99';
    const AD_LENGTH_MS = 1000, AD_REFILL_MS = 30000, NOTICE_MS = 2500;
    const SHARE_TEXT = 'Brindlewick: one stroke, every line.';

    let config = { mode: 'sandbox', lang: 'en', version: '', send: () => {} };
    // Answers come later, never inside the game's own call.
    const later = (ms, message) => setTimeout(() => config.send(message), ms);
    const sandbox = () => config.mode === 'sandbox';

    function notice(text) {
        const box = document.createElement('div');
        box.textContent = text;
        box.setAttribute('role', 'status');
        box.style.cssText = 'position:fixed;left:50%;bottom:18%;transform:translateX(-50%);max-width:80vw;' +
            'padding:10px 16px;border-radius:8px;background:rgba(0,0,0,0.8);color:#fff;font:16px sans-serif;' +
            'text-align:center;pointer-events:none;z-index:10';
        document.body.appendChild(box);
        setTimeout(() => box.remove(), NOTICE_MS);
    }

    function share() {
        const data = { title: 'Brindlewick', text: SHARE_TEXT, url: location.origin + location.pathname };
        if (navigator.share) {
            navigator.share(data).catch(() => {});
        } else if (navigator.clipboard) {
            navigator.clipboard.writeText(data.text + ' ' + data.url).then(() => notice('Link copied'), () => {});
        }
    }

    function openPage(url) {
        if (typeof url !== 'string' || !/^https:\/\/[^\s]+$/i.test(url)) {
            console.log('platform: refused to open an address that is not https');
            return;
        }
        console.log('platform: open ' + url);
        window.open(url, '_blank', 'noopener');
    }

    function sendInt(code) {
        if (!sandbox()) return;
        switch (code) {
            case SHOW_REWARDED_AD:
                later(AD_LENGTH_MS, ['receive', REWARDED_AD_DONE]);
                later(AD_LENGTH_MS + AD_REFILL_MS, ['receive', REWARDED_AD_READY]);
                break;
            case SIGN_IN:
            case SIGN_OUT:
                later(0, ['receive', code]);
                break;
            case SHARE_GAME:
                share();
                break;
            case OPEN_REVIEW:
                console.log('platform: review asked');
                break;
            case SHOW_ACHIEVEMENTS:
            case SHOW_LEADERBOARDS:
                console.log('platform: ' + (code === SHOW_ACHIEVEMENTS ? 'achievements' : 'leaderboards') + ' shown');
                break;
            default:
                break;
        }
    }

    function sendTwoInt(code, value) {
        if (!sandbox()) return;
        if (code === PURCHASE_GOLD) later(0, ['receiveII', PURCHASE_GOLD, value]);
        else if (code === SIGN_IN) later(0, ['receive', SIGN_IN]);
    }

    function sendAll(code, text) {
        if (!sandbox()) return;
        if (code === REWARD_CLAIM) later(0, ['receiveIS', REWARD_CLAIM, '-1']);
        else if (code === SHOW_MESSAGE) notice(text);
        else if (code === UNLOCK_ACHIEVEMENT) console.log('platform: achievement ' + text + ' unlocked');
    }

    // "class method signature" -> the handler, given the call's arguments; its return is the value.
    const methods = {
        [JNI + ' sendInt (I)V']: (a) => sendInt(a[0]),
        [JNI + ' sendAll (ILjava/lang/String;)V']: (a) => sendAll(a[0], a[1]),
        [JNI + ' sendTwoInt (II)V']: (a) => sendTwoInt(a[0], a[1]),
        [JNI + ' sendThreeInt (III)V']: (a) => {
            if (sandbox() && a[0] === SET_ACHIEVEMENT_STEPS) console.log('platform: achievement steps ' + a.slice(1));
        },
        [JNI + ' sendIntStringInt (ILjava/lang/String;I)V']: (a) => {
            if (sandbox() && a[0] === SUBMIT_SCORE) console.log('platform: score ' + a[2] + ' on ' + a[1]);
        },
        [JNI + ' getLanguge ()Ljava/lang/String;']: () => config.lang,
        [JNI + ' getVersion ()Ljava/lang/String;']: () => config.version,
        // The consent process ends at once and asks for no privacy options.
        [JNI + ' ump_consentRequest ()V']: () => undefined,
        [JNI + ' ump_showPrivacyOptions ()V']: () => undefined,
        [JNI + ' ump_getConsentOn ()Z']: () => false,
        [JNI + ' ump_getConsentProcessEnd ()Z']: () => true,
        [AGREE + ' agm_getLanguage ()Ljava/lang/String;']: () => config.lang,
        [AGREE + ' agm_getPackage ()Ljava/lang/String;']: () => PACKAGE,
        [AGREE + ' agm_openUrl (Ljava/lang/String;)V']: (a) => openPage(a[0]),
    };

    window.BrindlewickPlatform = {
        // The game starts the platform side: { mode, lang, version, send(message) }.
        start(c) {
            config = c;
            if (sandbox()) {
                later(0, ['receiveIS', PRODUCT_PRICES, PRICES]);
                later(0, ['receive', REWARDED_AD_READY]);
            }
        },
        // One call: [class, method, signature, ...arguments]; { value } when the method exists, else null.
        call(call) {
            const handler = methods[call[0] + ' ' + call[1] + ' ' + call[2]];
            if (!handler) return null;
            return { value: handler(call.slice(3)) };
        },
    };
})();
