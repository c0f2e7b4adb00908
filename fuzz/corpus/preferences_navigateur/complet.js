user_pref("network.proxy.autoconfig_url", "http://pac.test/p.pac");
user_pref("network.proxy.http", "ph.test");
user_pref("network.proxy.http_port", 3128);
user_pref("network.proxy.no_proxies_on", "localhost, 127.0.0.1");
user_pref("network.proxy.ssl", "ps.test");
user_pref("network.proxy.ssl_port", 8443);
